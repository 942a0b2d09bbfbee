#pragma once
#include <QString>
#include <QStringView>

#include "core/Bytes.h"

namespace kestrove {

// How a text's bytes appear as characters of the text widget. A CR LF pair is a block break of
// the widget; the other characters are one widget character each: a lone LF is a line separator
// (drawn as a line break inside its block), a lone CR the visible "carriage return" symbol, a NUL
// a blank and every other byte its code-page character. No stand-in belongs to the code page, so
// the mapping stays one to one.
namespace WidgetText {

inline constexpr char16_t kLoneLF = 0x2028;  // LINE SEPARATOR
// DOWNWARDS ARROW WITH CORNER LEFTWARDS, the common "return" sign; the Control Pictures
// block has a proper CR symbol, but the usual Linux fonts do not draw it.
inline constexpr char16_t kLoneCR = 0x21B5;
// THREE-PER-EM SPACE: a NUL byte is drawn as a blank about as wide as a space. The widget would
// draw U+0000 itself as a missing-glyph box; the byte stays a NUL in the text and on disk.
inline constexpr char16_t kNul = 0x2004;
// Marks a CR LF pair in the strings handed between these helpers; never stored in a widget.
inline constexpr char16_t kLineBreak = u'\n';

// The widget character of a byte that is not part of a CR LF pair.
char16_t FromByte(unsigned char byte);
// The byte of a widget character inside a block, or -1 when it stands for none.
int ToByte(char16_t ch);

// The whole text in widget characters, each CR LF pair as one kLineBreak.
QString FromBytes(const Bytes& bytes);
// Appends the bytes of widget characters (none of them a block break); characters that stand for
// no byte are written as "?".
void AppendBytes(QStringView widgetChars, Bytes& out);

// Text typed, pasted or dropped: every line break (CR LF, CR, LF, U+2028, U+2029) becomes one
// kLineBreak, every character outside the code page (a surrogate pair counts as one) a "?".
QString FromInput(QStringView input);

}  // namespace WidgetText
}  // namespace kestrove
