#pragma once
#include <QColor>
#include <QPalette>
#include <cstdint>

namespace kestrove {

// The contrast between two colours as the accessibility guidelines measure it (WCAG 2): from
// 1 (the same) to 21 (black on white), whichever is the lighter.
double ContrastRatio(const QColor& a, const QColor& b);

// The least contrast at which ordinary text counts as readable.
inline constexpr double kReadableContrast = 4.5;

// What a text area shows for a text colour value (FontChoice.h) under a palette: a colour nobody
// chose is the palette's text on the palette's background; a chosen one keeps the palette's
// background where it reads on it, and otherwise gets white or black, whichever it reads better
// on (one of them always gives it at least kReadableContrast).
struct TextColors {
  QColor text;
  QColor background;
};
TextColors ReadableTextColors(const QPalette& theme, std::int32_t value);

}  // namespace kestrove
