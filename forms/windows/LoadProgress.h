#pragma once
#include <QWidget>
#include <cstdint>

class QProgressBar;
class QPushButton;

namespace kestrove {

// The small bar the status bar shows while a large file is read after its first screen: how
// much of it is in, and a Cancel button (Esc does the same, from the main window).
class LoadProgress : public QWidget {
  Q_OBJECT
 public:
  explicit LoadProgress(QWidget* parent = nullptr);

  // `loaded` bytes of `total`; the bar shows.
  void Show(std::int64_t loaded, std::int64_t total);
  void SetCancelCaption(const QString& caption);
  QPushButton* CancelButton() const { return cancel_; }
  // Per mille of the file that is in, as the bar shows it.
  int Value() const;

 signals:
  void cancelled();

 private:
  QProgressBar* bar_ = nullptr;
  QPushButton* cancel_ = nullptr;
};

}  // namespace kestrove
