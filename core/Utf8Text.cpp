#include "core/Utf8Text.h"

#include <cstring>

namespace kestrove::Utf8Text {

namespace {

// The first byte past the run of ASCII that starts at `p`, eight bytes at a time.
const unsigned char* SkipAscii(const unsigned char* p, const unsigned char* end) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (word & kHighBits) break;
    p += 8;
  }
  while (p < end && *p < 0x80) ++p;
  return p;
}

bool Continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the well-formed sequence at `p` (lead byte above 0x7F), or 0.
int MultiByteLength(const unsigned char* p, const unsigned char* end) {
  const unsigned char lead = *p;
  const std::ptrdiff_t left = end - p;
  if (lead >= 0xC2 && lead <= 0xDF) return left >= 2 && Continuation(p[1]) ? 2 : 0;
  if (lead >= 0xE0 && lead <= 0xEF) {
    if (left < 3 || !Continuation(p[1]) || !Continuation(p[2])) return 0;
    if (lead == 0xE0 && p[1] < 0xA0) return 0;  // overlong
    if (lead == 0xED && p[1] > 0x9F) return 0;  // a surrogate
    return 3;
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    if (left < 4 || !Continuation(p[1]) || !Continuation(p[2]) || !Continuation(p[3])) return 0;
    if (lead == 0xF0 && p[1] < 0x90) return 0;  // overlong
    if (lead == 0xF4 && p[1] > 0x8F) return 0;  // past U+10FFFF
    return 4;
  }
  return 0;  // a continuation byte, C0, C1 or F5 to FF
}

}  // namespace

bool StartsWithBom(std::string_view bytes) { return bytes.substr(0, kBom.size()) == kBom; }

int SequenceLength(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  return *p < 0x80 ? 1 : MultiByteLength(p, p + bytes.size());
}

bool IsValid(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while ((p = SkipAscii(p, end)) < end) {
    // Two-byte letters (Greek, Cyrillic, accented Latin) in a row, without a call each.
    while (end - p >= 2 && p[0] >= 0xC2 && p[0] <= 0xDF && Continuation(p[1])) p += 2;
    if (p == end || *p < 0x80) continue;
    const int length = MultiByteLength(p, end);
    if (length == 0) return false;
    p += length;
  }
  return true;
}

size_t ClaimedLength(unsigned char lead) { return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2; }

size_t UnfinishedTail(std::string_view bytes) {
  for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto b = static_cast<unsigned char>(bytes[bytes.size() - back]);
    if (b < 0x80) break;
    if (b < 0xC0) continue;  // a continuation byte: its lead is further back
    return ClaimedLength(b) > back ? back : 0;
  }
  return 0;
}

TextEncoding DetectStart(std::string_view bytes) {
  bytes.remove_suffix(UnfinishedTail(bytes));
  return Detect(bytes);
}

TextEncoding Detect(std::string_view bytes) {
  if (StartsWithBom(bytes)) return TextEncoding::Utf8;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const bool ascii = SkipAscii(p, p + bytes.size()) == p + bytes.size();
  return !ascii && IsValid(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1253;
}

}  // namespace kestrove::Utf8Text
