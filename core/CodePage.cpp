/*
 * Builds two lookup arrays once, on first use, between the 256 byte values and UTF-16 characters,
 * and decodes or encodes whole texts through them one unit at a time. Bytes below 128 map to the
 * same code point, and the rest come from kHigh. The reverse array has a slot for every char16_t,
 * so a lookup needs no range check.
 */
#include "core/CodePage.h"

#include <array>

namespace kestrove::CodePage {
namespace {

// Bytes 0x80-0xFF; 0x00-0x7F are ASCII.
constexpr char16_t kHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x008A, 0x2039, 0x008C, 0x008D, 0x008E, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x009A, 0x203A, 0x009C, 0x009D, 0x009E, 0x009F,  // 98
    0x00A0, 0x0385, 0x0386, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0xF8F9, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x2015,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x0384, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0388, 0x0389, 0x038A, 0x00BB, 0x038C, 0x00BD, 0x038E, 0x038F,  // B8
    0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397,  // C0
    0x0398, 0x0399, 0x039A, 0x039B, 0x039C, 0x039D, 0x039E, 0x039F,  // C8
    0x03A0, 0x03A1, 0xF8FA, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7,  // D0
    0x03A8, 0x03A9, 0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF,  // D8
    0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7,  // E0
    0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF,  // E8
    0x03C0, 0x03C1, 0x03C2, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7,  // F0
    0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0xF8FB,  // F8
};

struct Tables {
  std::array<char16_t, 256> toUnicode{};
  // Indexed directly by the character's value, so each of the 65536 possible units has an answer,
  // and -1 means no byte.
  std::array<short, 65536> fromUnicode{};  // -1: not in the code page
  Tables() {
    fromUnicode.fill(-1);
    for (int b = 0; b < 256; ++b) {
      toUnicode[b] = b < 128 ? char16_t(b) : kHigh[b - 128];
      // Filled as the inverse of toUnicode, so FromUnicode(ToUnicode(b)) gives b back as long as
      // no two bytes share a character.
      fromUnicode[toUnicode[b]] = short(b);
    }
  }
};

// A function-local static is built on the first call, and C++ makes that initialisation happen
// once even across threads.
const Tables& tables() {
  static const Tables t;
  return t;
}

}  // namespace

char16_t ToUnicode(unsigned char byte) { return tables().toUnicode[byte]; }

int FromUnicode(char16_t ch) { return tables().fromUnicode[ch]; }

bool Contains(char16_t ch) { return FromUnicode(ch) >= 0; }

QString Decode(const char* data, size_t size) {
  const auto& map = tables().toUnicode;
  // Left unfilled because the loop below writes every one of the `size` slots.
  QString out(qsizetype(size), Qt::Uninitialized);
  auto* dst = reinterpret_cast<char16_t*>(out.data());
  const auto* src = reinterpret_cast<const unsigned char*>(data);
  // One character per byte, so the text is as long as the input: byte 0x41 gives U+0041.
  for (size_t i = 0; i < size; ++i) dst[i] = map[src[i]];
  return out;
}

QString Decode(const Bytes& bytes) { return Decode(bytes.data(), bytes.size()); }

Bytes Encode(QStringView text) {
  const auto& map = tables().fromUnicode;
  Bytes out(size_t(text.size()), '\0');
  const char16_t* src = text.utf16();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const short b = map[src[i]];
    // One byte per UTF-16 unit, so the output has as many bytes as the view has units.
    out[size_t(i)] = b < 0 ? kUnmappable : char(b);
  }
  return out;
}

}  // namespace kestrove::CodePage
