#pragma once
#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrove {

class TextDocument;

// Reading UTF-8 bytes as characters without ever changing them. A byte that does not begin a
// well-formed sequence (a stray continuation byte, an overlong form, a surrogate, a value past
// U+10FFFF, a sequence cut short) is a character of its own: the view shows it as a box with its
// two hex digits and keeps it as it is.
namespace Utf8Characters {

// The code point of the well-formed sequence of `length` bytes at bytes[0].
char32_t CodePoint(std::string_view bytes, int length);
// The length of the sequence at `pos` in `doc` (1 for a byte that begins none) and its code
// point (the byte itself, with *valid false, for such a byte).
int LengthAt(const TextDocument& doc, std::int64_t pos, char32_t* codePoint = nullptr,
             bool* valid = nullptr);
// The start of the character holding `pos`: a continuation byte of a well-formed sequence
// that starts before it belongs to that sequence.
std::int64_t CharacterStart(const TextDocument& doc, std::int64_t pos);
// Whether `c` joins the character before it on screen (combining marks, joiners, variation
// selectors, skin tones, tags): such a character never starts a cluster of its own.
bool Extends(char32_t c);
// Wide East Asian characters: a row may break before and after each of them.
bool IsWide(char32_t c);

// Bytes decoded for the screen or for a boundary search, with the byte offset of every UTF-16
// unit (offsets.size() == text.size() + 1, the last one the length of the bytes).
struct Decoded {
  QString text;
  std::vector<std::int32_t> offsets;
  std::vector<std::int32_t> invalid;  // the units that stand for a byte beginning no sequence
  // The unit at or after byte offset `byte`.
  qsizetype UnitOf(std::int64_t byte) const;
  ~Decoded();  // the text may be a decrypted one: its units are wiped
};

// What stands for a byte beginning no sequence: one unit for boundary searches and screen
// readers; on screen two, the room of the box with its two hex digits.
inline constexpr char16_t kBoxStandIn = 0x2007;  // FIGURE SPACE, as wide as a digit
inline constexpr int kBoxUnitsShown = 2;
// `shown`: as the screen shows the text, NUL as a blank, a lone CR as the return arrow, other
// control characters as blanks, a box as two units. Otherwise they stay as they are, for
// boundary searches.
Decoded Decode(std::string_view bytes, bool shown);
// The text for other programs: a byte beginning no sequence reads as U+FFFD.
QString ToText(std::string_view bytes);
// How many UTF-16 units the bytes decode to (a byte beginning no sequence counts one).
std::int64_t Units(std::string_view bytes);

}  // namespace Utf8Characters
}  // namespace kestrove
