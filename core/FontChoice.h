#pragma once
#include <QString>
#include <cstdint>

namespace kestrove {

// The text areas' font before the user chooses one: the face the preferences store when nothing
// else is stored (a face most Linux desktops lack; the text area carries a stand-in behind it)
// at 10 points.
inline constexpr char16_t kDefaultFontName[] = u"Lucida Console";
inline constexpr double kDefaultFontSize = 10.0;

// The text colour nobody chose: the text and its background follow the desktop's theme. A
// colour is a value from 0 to 0xFFFFFF; every other value means this one, and an older version
// that finds it in the settings passes it over as a colour it cannot take (which also leaves
// the theme's colours), so -1 is what is written for it.
inline constexpr std::int32_t kThemeTextColor = -1;
constexpr bool IsChosenColor(std::int32_t value) { return value >= 0 && value <= 0xFFFFFF; }

// The seven values of a text area's font: what the font dialog takes and gives back, and what
// the preferences keep.
struct FontChoice {
  bool bold = false;
  bool italic = false;
  QString name = QString::fromUtf16(kDefaultFontName);
  double size = kDefaultFontSize;  // points
  bool underline = false;
  bool strikethrough = false;
  // Red in the low byte, then green, then blue; kThemeTextColor when none was chosen.
  std::int32_t color = kThemeTextColor;
};

}  // namespace kestrove
