#pragma once
#include <QFrame>
#include <QString>

namespace kestrove {

// The icons a balloon can carry, numbered as the desktop's edit-control balloons number them.
namespace BalloonIcon {
inline constexpr int kNone = 0;
inline constexpr int kInfo = 1;
inline constexpr int kWarning = 2;
inline constexpr int kError = 3;
}  // namespace BalloonIcon

// A small popup beside an edit control with an icon, a bold title and a text. It closes by
// itself after a few seconds, at the next key pressed in the control, or when the control goes;
// a new balloon on the same control replaces the old one.
class BalloonTip : public QFrame {
  Q_OBJECT
 public:
  BalloonTip(QWidget* control, const QString& text, const QString& title, int icon);

  QString Title() const { return title_; }
  QString Text() const { return text_; }
  int Icon() const { return icon_; }

  // How long a balloon stays when nothing else closes it.
  static constexpr int kLifetimeMs = 6000;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* control_;
  QString text_, title_;
  int icon_;
};

// Shows a balloon beside `control`; no result.
void ShowBalloonTip(QWidget* control, const QString& text, const QString& title, int icon);

}  // namespace kestrove
