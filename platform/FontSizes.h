#pragma once
#include <algorithm>

namespace kestrove {

// The point sizes the font dialog takes, and so the only ones a text area is given, whichever
// way the size arrives. Below 6 points a line is a row of dots at the usual 96 dpi (at 1 point
// nothing is drawn at all); far above 1638 the font engine's pixel sizes overflow and it draws
// boxes.
inline constexpr double kSmallestFontSize = 6.0;
inline constexpr double kLargestFontSize = 1638.0;

// `size` pulled into the range above (a finite number).
constexpr double ClampFontSize(double size) {
  return std::clamp(size, kSmallestFontSize, kLargestFontSize);
}

}  // namespace kestrove
