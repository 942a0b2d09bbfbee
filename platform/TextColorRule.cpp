#include "platform/TextColorRule.h"

#include <QEvent>
#include <QPalette>
#include <QWidget>

#include "core/FontChoice.h"
#include "platform/ReadableColors.h"

namespace kestrove {

namespace {

// The bits of a palette's resolve mask that say "set here" for `role` in every group.
QPalette::ResolveMask MaskOf(QPalette::ColorRole role) {
  QPalette probe;
  probe.setResolveMask(0);
  probe.setColor(role, Qt::black);
  return probe.resolveMask();
}

// `palette` with the text and background roles inherited again: the colours the area would have
// if it set none of its own.
QPalette WithThemeText(QPalette palette) {
  palette.setResolveMask(palette.resolveMask() & ~(MaskOf(QPalette::Text) | MaskOf(QPalette::Base)));
  return palette;
}

}  // namespace

TextColorRule::TextColorRule(QWidget& area, std::int32_t value)
    : QObject(&area), area_(area), value_(value) {
  area.installEventFilter(this);
}

TextColorRule* TextColorRule::Of(const QWidget& area) {
  return area.findChild<TextColorRule*>(QString(), Qt::FindDirectChildrenOnly);
}

void TextColorRule::Apply(QWidget& area, std::int32_t value) {
  if (!IsChosenColor(value)) value = kThemeTextColor;
  TextColorRule* rule = Of(area);
  if (!rule) rule = new TextColorRule(area, value);
  rule->value_ = value;
  rule->Paint();
}

std::int32_t TextColorRule::ValueOf(const QWidget& area) {
  const TextColorRule* rule = Of(area);
  return rule ? rule->value_ : kThemeTextColor;
}

void TextColorRule::Paint() {
  painting_ = true;
  area_.setPalette(WithThemeText(area_.palette()));
  if (IsChosenColor(value_)) {
    const QPalette theme = area_.palette();
    const TextColors colors = ReadableTextColors(theme, value_);
    QPalette palette = theme;
    palette.setColor(QPalette::Text, colors.text);
    if (colors.background != theme.color(QPalette::Active, QPalette::Base))
      palette.setColor(QPalette::Base, colors.background);
    area_.setPalette(palette);
  }
  painting_ = false;
}

bool TextColorRule::eventFilter(QObject* watched, QEvent* event) {
  // The inherited palette changed under a chosen colour: its background may no longer do.
  if (watched == &area_ && event->type() == QEvent::PaletteChange && !painting_ &&
      IsChosenColor(value_))
    Paint();
  return QObject::eventFilter(watched, event);
}

}  // namespace kestrove
