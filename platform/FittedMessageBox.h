#pragma once
#include <QMessageBox>

namespace kestrove {

// A message box that shows its whole title and keeps its width sensible.
//
// Qt sizes a message box by its text and its buttons, and gives the title only the room the
// dialog font needs; the window manager draws the title in a larger bold face beside its own
// buttons, and elides it ("Ke...ve"). So the box is made at least as wide as that title bar
// needs. A long text is broken into lines that fit a moderate width, at blanks where there are
// any and anywhere within a run without them (a long search text), instead of stretching the
// box across the screen.
class FittedMessageBox : public QMessageBox {
  Q_OBJECT
 public:
  FittedMessageBox(Icon icon, const QString& title, const QString& text, QWidget* owner);

  // The width a title bar needs for `title` with the window manager's icon and buttons.
  static int TitleBarWidth(const QString& title, const QFont& font);
  // `text` with line breaks added so no line is wider than `maxWidth` in `metrics`.
  static QString WrapText(const QString& text, const QFontMetrics& metrics, int maxWidth);
  // The widest a line of text may be.
  int MaxTextWidth() const;

 private:
  void ReserveTitleWidth();
};

}  // namespace kestrove
