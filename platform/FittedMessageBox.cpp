#include "platform/FittedMessageBox.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QScreen>
#include <QStringList>

#include "platform/UiFont.h"

namespace kestrove {

namespace {

// Room for what a title bar shows besides the title: the window icon and the minimise,
// maximise and close buttons, with their gaps.
constexpr int kTitleBarExtras = 120;
// Title bars use a bold face somewhat larger than the dialog font.
constexpr double kTitleFontScale = 1.25;

// Breaks one line (no line feed in it) greedily: after the last blank that still fits, or,
// where a run has no blank, after the last character that fits.
QStringList WrapLine(const QString& line, const QFontMetrics& metrics, int maxWidth) {
  QStringList pieces;
  QString rest = line;
  while (metrics.horizontalAdvance(rest) > maxWidth) {
    qsizetype fit = 1;
    while (fit < rest.size() && metrics.horizontalAdvance(rest.left(fit + 1)) <= maxWidth) ++fit;
    // Keep a surrogate pair together.
    if (fit < rest.size() && rest[fit].isLowSurrogate()) ++fit;
    const qsizetype blank = rest.lastIndexOf(u' ', fit);
    const qsizetype cut = blank > 0 ? blank : fit;
    pieces << rest.left(cut);
    rest = rest.mid(blank > 0 ? cut + 1 : cut);
  }
  pieces << rest;
  return pieces;
}

}  // namespace

FittedMessageBox::FittedMessageBox(Icon icon, const QString& title, const QString& text,
                                   QWidget* owner)
    : QMessageBox(icon, title, QString(), NoButton, owner) {
  // A file name like "<b>.txt" is text, never markup.
  setTextFormat(Qt::PlainText);
  setText(WrapText(text, fontMetrics(), MaxTextWidth()));
  ReserveTitleWidth();
}

// Qt works the box's size out afresh whenever it thinks fit (on showing it, on a change of font
// or style) from the minimum width of its layout; a blank row as wide as the title bar needs
// makes every one of those sizes wide enough.
void FittedMessageBox::ReserveTitleWidth() {
  auto* grid = qobject_cast<QGridLayout*>(layout());
  if (!grid) return;
  const QScreen* where = screen();
  const int titleWidth = std::min(TitleBarWidth(windowTitle(), font()),
                                  where ? where->availableGeometry().width() : 1024);
  grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
                grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
}

int FittedMessageBox::TitleBarWidth(const QString& title, const QFont& font) {
  QFont titleFont = font;
  titleFont.setBold(true);
  titleFont.setPointSizeF(titleFont.pointSizeF() * kTitleFontScale);
  return QFontMetrics(titleFont).horizontalAdvance(title) + kTitleBarExtras;
}

QString FittedMessageBox::WrapText(const QString& text, const QFontMetrics& metrics, int maxWidth) {
  QStringList lines;
  for (const QString& line : text.split(u'\n')) lines << WrapLine(line, metrics, maxWidth);
  return lines.join(u'\n');
}

// Within Qt's own limit for a message box (half the screen, at most 500 pixels), less the icon
// and the margins, so that Qt never has to wrap or stretch the text itself.
int FittedMessageBox::MaxTextWidth() const {
  const QScreen* where = screen();
  const int screenWidth = where ? where->availableGeometry().width() : 1024;
  // Lines of a larger interface font take more room before they wrap.
  const int widest = int(500 * InterfaceScale(font()));
  return std::max(200, std::min(screenWidth / 2, widest) - 120);
}

}  // namespace kestrove
