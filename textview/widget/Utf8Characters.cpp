#include "textview/widget/Utf8Characters.h"

#include <algorithm>
#include <cstring>

#include "core/Utf8Text.h"
#include "textview/model/TextDocument.h"

namespace kestrove::Utf8Characters {

namespace {

bool Continuation(unsigned char b, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
  return b >= lo && b <= hi;
}

constexpr char16_t kReturnArrow = 0x21B5;

// The sequence must already be validated; the lead byte's payload bits are joined with six bits
// from each continuation byte. Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
char32_t DecodeValid(const unsigned char* p, int length) {
  switch (length) {
    case 1:
      return p[0];
    case 2:
      return char32_t(p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    case 3:
      return char32_t(p[0] & 0x0F) << 12 | char32_t(p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    default:
      return char32_t(p[0] & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 |
             char32_t(p[2] & 0x3F) << 6 | (p[3] & 0x3F);
  }
}

void Append(QString& text, char32_t c) {
  if (c >= 0x10000) {
    text += QChar(QChar::highSurrogate(c));
    text += QChar(QChar::lowSurrogate(c));
  } else {
    text += QChar(char16_t(c));
  }
}

}  // namespace

char32_t CodePoint(std::string_view bytes, int length) {
  return DecodeValid(reinterpret_cast<const unsigned char*>(bytes.data()), length);
}

int LengthAt(const TextDocument& doc, std::int64_t pos, char32_t* codePoint, bool* valid) {
  char buf[4];
  const std::string_view run = doc.Run(pos, 4);
  std::string_view bytes = run;
  // Run stopped short of 4 bytes, yet the document goes on, so the bytes are copied one by one.
  if (run.size() < 4 && pos + std::int64_t(run.size()) < doc.Size()) {
    // A sequence across the gap of the buffer.
    const std::int64_t n = std::min<std::int64_t>(4, doc.Size() - pos);
    for (std::int64_t i = 0; i < n; ++i) buf[i] = char(doc.At(pos + i));
    bytes = std::string_view(buf, size_t(n));
  }
  const int length = Utf8Text::SequenceLength(bytes);
  if (valid) *valid = length > 0;
  if (codePoint)
    *codePoint = length > 0 ? DecodeValid(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          length)
                            : char32_t(static_cast<unsigned char>(bytes[0]));
  // An invalid byte counts as a single byte, and its code point is the byte value itself.
  return std::max(length, 1);
}

std::int64_t CharacterStart(const TextDocument& doc, std::int64_t pos) {
  if (pos <= 0 || pos >= doc.Size() || !Continuation(doc.At(pos))) return pos;
  // Looks back at most 3 bytes for a lead byte and returns it only when its valid sequence reaches
  // past pos; otherwise pos stays, as for a stray continuation byte.
  for (std::int64_t start = pos - 1; start >= 0 && start >= pos - 3; --start) {
    if (Continuation(doc.At(start))) continue;
    bool valid = false;
    const int length = LengthAt(doc, start, nullptr, &valid);
    return valid && start + length > pos ? start : pos;
  }
  return pos;
}

bool Extends(char32_t c) {
  // Quick answers for the letters most text is made of: Greek, Coptic and most of Cyrillic, Hebrew
  // letters, Arabic letters, the CJK ideographs and Hangul syllables.
  if (c < 0x300 || (c >= 0x370 && c < 0x483) || (c >= 0x5D0 && c < 0x5F5) ||
      (c >= 0x621 && c < 0x64B) || (c >= 0x4E00 && c < 0xA000) || (c >= 0xAC00 && c < 0xD7A4))
    return false;
  // The zero width joiner, variation selectors, emoji skin tone modifiers and tag characters join
  // the character before them, whatever their general category.
  if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
      (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF))
    return true;
  const QChar::Category k = QChar::category(c);
  return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining ||
         k == QChar::Mark_Enclosing;
}

bool IsWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0x20000 && c <= 0x3FFFD);
}

qsizetype Decoded::UnitOf(std::int64_t byte) const {
  // Index of the first UTF-16 unit whose byte offset is at or after byte, which is text.size() for
  // the end offset.
  return std::lower_bound(offsets.begin(), offsets.end(), std::int32_t(byte)) - offsets.begin();
}

Decoded::~Decoded() {
  // Zeroes the text's UTF-16 buffer, two bytes per unit, only when this object holds its only
  // copy.
  if (!text.isEmpty() && !text.isDetached()) return;  // still shared: its last owner wipes
  if (!text.isEmpty()) std::memset(static_cast<void*>(text.data()), 0, size_t(text.size()) * 2);
}

Decoded Decode(std::string_view bytes, bool shown) {
  Decoded out;
  out.text.reserve(qsizetype(bytes.size()));
  out.offsets.reserve(bytes.size() + 1);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < bytes.size();) {
    const int length = Utf8Text::SequenceLength(bytes.substr(i));
    const auto at = std::int32_t(i);
    if (length == 0) {
      out.invalid.push_back(std::int32_t(out.text.size()));
      for (int k = 0; k < (shown ? kBoxUnitsShown : 1); ++k) {
        out.text += QChar(kBoxStandIn);
        out.offsets.push_back(at);
      }
      ++i;
      continue;
    }
    char32_t c = DecodeValid(p + i, length);
    if (shown && c < 0x20 && c != '\t') {
      // CR counts as a line break only before LF; a lone CR shows as a return arrow and other
      // control characters as a blank, one unit each, so offsets keep their count.
      const bool lineBreak = c == '\n' || (c == '\r' && i + 1 < bytes.size() && p[i + 1] == '\n');
      if (!lineBreak) c = c == '\r' ? kReturnArrow : u' ';
    }
    const qsizetype before = out.text.size();
    Append(out.text, c);
    for (qsizetype k = before; k < out.text.size(); ++k) out.offsets.push_back(at);
    i += size_t(length);
  }
  // The end entry makes offsets one longer than text, so any unit index up to text.size() is
  // valid.
  out.offsets.push_back(std::int32_t(bytes.size()));
  return out;
}

QString ToText(std::string_view bytes) {
  QString out;
  out.reserve(qsizetype(bytes.size()));
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  for (size_t i = 0; i < bytes.size();) {
    const int length = Utf8Text::SequenceLength(bytes.substr(i));
    if (length == 0) {
      out += QChar(QChar::ReplacementCharacter);
      ++i;
    } else {
      Append(out, DecodeValid(p + i, length));
      i += size_t(length);
    }
  }
  return out;
}

std::int64_t Units(std::string_view bytes) {
  std::int64_t units = 0;
  for (size_t i = 0; i < bytes.size();) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // ASCII bytes take the fast path; a 4-byte sequence needs a surrogate pair, 2 units, and an
    // invalid byte counts as 1, as in ToText.
    if (b < 0x80) {
      ++units;
      ++i;
      continue;
    }
    const int length = Utf8Text::SequenceLength(bytes.substr(i));
    units += length == 4 ? 2 : 1;
    i += size_t(std::max(length, 1));
  }
  return units;
}

}  // namespace kestrove::Utf8Characters
