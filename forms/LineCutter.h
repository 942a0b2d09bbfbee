#pragma once
#include <QStringView>

namespace kestrove {

// Where the display-only soft breaks go in a long line (see SoftBreakIndex). A widget block is
// cut once it would grow beyond kLongestBlock characters, into pieces of about kPiece; within the
// last kSlack characters of a piece a cut after a lone LF or a blank is preferred, so that word
// wrap still breaks prose at words and the extra break falls where the text has one anyway.
namespace LineCutter {

inline constexpr qsizetype kPiece = 1024;
inline constexpr qsizetype kLongestBlock = 2 * kPiece;
inline constexpr qsizetype kSlack = 256;

// The number of characters of `rest` to put into a block that already holds `run` characters
// before a soft break must follow, given that `after` more characters will follow `rest` in the
// same block. Returns rest.size() when no break is needed within `rest`; 0 asks for a break
// before `rest`.
qsizetype TakeBeforeBreak(QStringView rest, qsizetype run, qsizetype after = 0);

}  // namespace LineCutter
}  // namespace kestrove
