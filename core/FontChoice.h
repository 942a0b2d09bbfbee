#pragma once
#include <QString>
#include <cstdint>

namespace kestrove {

// The text areas' font before the user chooses one: the face the preferences store when nothing
// else is stored (a face most Linux desktops lack; the text area carries a stand-in behind it)
// at 10 points.
inline constexpr char16_t kDefaultFontName[] = u"Lucida Console";
inline constexpr double kDefaultFontSize = 10.0;

// The seven values of a text area's font: what the font dialog takes and gives back, and what
// the preferences keep.
struct FontChoice {
  bool bold = false;
  bool italic = false;
  QString name = QString::fromUtf16(kDefaultFontName);
  double size = kDefaultFontSize;  // points
  bool underline = false;
  bool strikethrough = false;
  std::int32_t color = 0;  // red in the low byte, then green, then blue
};

}  // namespace kestrove
