#pragma once
#include <QColor>
#include <cstdint>
#include <optional>

#include "platform/Platform.h"

class QWidget;

namespace kestrove {

// Text colours travel as 32-bit values with red in the low byte, then green, then blue.
std::int32_t ColorValue(const QColor& color);
// Nothing for a value outside 0..0xFFFFFF: the high byte carries no colour of ours.
std::optional<QColor> ColorFromValue(std::int32_t value);

// The seven font values of a text area: its font and its text colour (kThemeTextColor while it
// follows the theme).
FontChoice ReadFontChoice(const QWidget& area);
// Sets bold, italic, face name, size, underline and strikethrough in this order, then the text
// colour. A value the area cannot take (an empty name, a size of 0 or less) is passed over and
// the others still apply; a colour outside the range is the theme's; a size outside what the
// font dialog offers is pulled to its nearest end (FontSizes.h).
void ApplyFontChoice(QWidget& area, const FontChoice& choice);
// The text colour and a background it reads on (TextColorRule).
void SetTextColor(QWidget& area, std::int32_t value);

}  // namespace kestrove
