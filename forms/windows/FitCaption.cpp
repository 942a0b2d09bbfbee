#include "forms/windows/FitCaption.h"

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace kestrove {

namespace {

// A caption as drawn: its access-key mark is an underline, and "&&" a single "&".
QString Drawn(const QString& caption) {
  QString drawn;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    drawn += caption[i];
  }
  return drawn;
}

// The width the caption needs. A push button's size hint carries a minimum width of its own
// style, so only its text and a small margin count. A label's text must end a blank's width
// before its place does: the control it names starts right after that place, and a caption
// running up to the box's edge reads as part of it.
int NeededWidth(const QWidget* control) {
  if (const auto* button = qobject_cast<const QPushButton*>(control))
    return button->fontMetrics().horizontalAdvance(Drawn(button->text())) + 12;
  if (qobject_cast<const QLabel*>(control))
    return control->sizeHint().width() + control->fontMetrics().horizontalAdvance(u' ');
  return control->sizeHint().width();
}

}  // namespace

void FitCaption(QWidget* control) {
  if (!control) return;
  QFont font = control->parentWidget() ? control->parentWidget()->font() : control->font();
  control->setFont(font);
  for (const int stretch : {QFont::SemiCondensed, QFont::Condensed, QFont::ExtraCondensed}) {
    if (NeededWidth(control) <= control->width()) return;
    font.setStretch(stretch);
    control->setFont(font);
  }
}

}  // namespace kestrove
