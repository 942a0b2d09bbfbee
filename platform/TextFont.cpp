#include "platform/TextFont.h"

#include <QFontInfo>
#include <QWidget>

#include "platform/FontSizes.h"
#include "platform/TextColorRule.h"

namespace kestrove {

std::int32_t ColorValue(const QColor& color) {
  return std::int32_t(color.red()) | std::int32_t(color.green()) << 8 |
         std::int32_t(color.blue()) << 16;
}

std::optional<QColor> ColorFromValue(std::int32_t value) {
  if (value < 0 || value > 0xFFFFFF) return std::nullopt;
  return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

FontChoice ReadFontChoice(const QWidget& area) {
  const QFont font = area.font();
  FontChoice choice;
  choice.bold = font.bold();
  choice.italic = font.italic();
  choice.name = font.family();
  // A font set in pixels has no point size of its own; take the one it is drawn at.
  choice.size = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
  choice.underline = font.underline();
  choice.strikethrough = font.strikeOut();
  choice.color = TextColorRule::ValueOf(area);
  return choice;
}

void ApplyFontChoice(QWidget& area, const FontChoice& choice) {
  QFont font = area.font();
  font.setBold(choice.bold);
  font.setItalic(choice.italic);
  // Setting the face anew would drop the fallback faces behind it (the default font names a
  // face most desktops lack and carries a stand-in); only a different face replaces them.
  if (!choice.name.isEmpty() && choice.name != font.family()) font.setFamily(choice.name);
  if (choice.size > 0) font.setPointSizeF(ClampFontSize(choice.size));
  font.setUnderline(choice.underline);
  font.setStrikeOut(choice.strikethrough);
  area.setFont(font);
  SetTextColor(area, choice.color);
}

void SetTextColor(QWidget& area, std::int32_t value) { TextColorRule::Apply(area, value); }

}  // namespace kestrove
