#pragma once
#include <QStringView>

namespace kestrove {

// Where the display-only soft breaks go in a long line (see SoftBreakIndex). A widget block is
// cut once it would grow beyond twice the piece length, into pieces of about that length; within
// the last quarter of a piece a cut after a lone LF or a blank is preferred, so that word wrap
// still breaks prose at words and the extra break falls where the text has one anyway.
//
// The widget draws a block's lines whole, so without wrapping a long piece costs paint time on
// every keystroke (a screen of 1K-character lines of mixed Greek and Latin takes tens of ms);
// with wrapping only the visible part of a block is drawn and longer pieces load faster.
namespace LineCutter {

inline constexpr qsizetype kPieceWrapped = 1024;
inline constexpr qsizetype kPieceUnwrapped = 256;

inline constexpr qsizetype LongestBlock(qsizetype piece) { return 2 * piece; }

// The number of characters of `rest` to put into a block that already holds `run` characters
// before a soft break must follow, given that `after` more characters will follow `rest` in the
// same block. Returns rest.size() when no break is needed within `rest`; 0 asks for a break
// before `rest`.
qsizetype TakeBeforeBreak(QStringView rest, qsizetype run, qsizetype after, qsizetype piece);

}  // namespace LineCutter
}  // namespace kestrove
