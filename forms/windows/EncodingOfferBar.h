#pragma once
#include <QString>
#include <QToolBar>

#include "core/Language.h"

class QLabel;
class QPushButton;

namespace kestrove {

// The bar over the text that offers to switch a Windows-1253 document to UTF-8 when typed or
// pasted text holds characters the code page lacks. It keeps the text refused until the user
// answers: Switch hands it on (accepted), Keep drops it; either hides the bar, and the text
// stays as it was until then. The buttons carry access keys, so the keyboard reaches them from
// the text. Screen readers hear the bar as a notification as it shows: its question and those
// keys.
class EncodingOfferBar : public QToolBar {
  Q_OBJECT
 public:
  explicit EncodingOfferBar(QWidget* parent = nullptr);

  // Shows the bar for `refused` (a later refusal replaces an earlier one).
  void Offer(const QString& refused);
  // Hides the bar, dropping the text it held.
  void Withdraw();
  void ApplyLanguage(int language);

  QPushButton* SwitchButton() const { return switch_; }
  QPushButton* KeepButton() const { return keep_; }
  // What screen readers read as the bar shows.
  QString Announcement() const;

 signals:
  void accepted(const QString& refused);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLabel* message_ = nullptr;
  QPushButton* switch_ = nullptr;
  QPushButton* keep_ = nullptr;
  QString refused_;
  int language_ = kEnglish;
};

}  // namespace kestrove
