#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Bytes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrove {

// The three line breaks a text may hold. A CR right before an LF is the first half of the pair,
// never a break of its own.
enum class LineBreak { CrLf, Lf, Cr };

inline std::string_view LineBreakBytes(LineBreak end) {
  switch (end) {
    case LineBreak::Lf:
      return "\n";
    case LineBreak::Cr:
      return "\r";
    case LineBreak::CrLf:
      break;
  }
  return "\r\n";
}

// How many breaks of each kind a text holds.
struct LineBreakCounts {
  std::int64_t crLf = 0, lf = 0, cr = 0;
  // More than one kind.
  bool Mixed() const { return (crLf > 0) + (lf > 0) + (cr > 0) > 1; }
  void Add(LineBreak end, std::int64_t n) {
    (end == LineBreak::CrLf ? crLf : end == LineBreak::Lf ? lf : cr) += n;
  }
};

// Calls `f` with the offset after every line break of `text` that ends inside it; a CR as its
// last byte counts only when `crAtEndBreaks` (no LF follows it). Sixteen bytes are tested at a
// time for either CR or LF, so prose costs about what memchr for one of them does.
template <typename F>
void ForEachBreak(std::string_view text, bool crAtEndBreaks, F f) {
  const auto* t = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  const auto hit = [&](size_t i) {
    if (t[i] == '\n' || (i + 1 < n ? t[i + 1] != '\n' : crAtEndBreaks)) f(std::int64_t(i + 1));
  };
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; i + 16 <= n; i += 16) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
    unsigned mask = unsigned(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(b, cr), _mm_cmpeq_epi8(b, lf))));
    while (mask) {
      hit(i + size_t(__builtin_ctz(mask)));
      mask &= mask - 1;
    }
  }
#endif
  for (; i < n; ++i)
    if (t[i] == '\r' || t[i] == '\n') hit(i);
}

// The breaks that `bytes` puts in a text between the byte `before` and the byte `after` (-1
// where the text ends there): those ending inside `bytes`, a CR at `before` that no LF follows
// then, and an LF at `after`. Told for the bytes an edit removes and for those it inserts, the
// difference is what the edit changes.
inline LineBreakCounts BreaksAround(std::string_view bytes, int before, int after) {
  LineBreakCounts counts;
  const int first = bytes.empty() ? after : static_cast<unsigned char>(bytes.front());
  const int last = bytes.empty() ? before : static_cast<unsigned char>(bytes.back());
  if (before == '\r' && first != '\n') counts.cr++;
  ForEachBreak(bytes, after != '\n', [&](std::int64_t s) {
    const size_t i = size_t(s - 1);
    if (bytes[i] == '\r')
      counts.cr++;
    else if (i > 0 ? bytes[i - 1] == '\r' : before == '\r')
      counts.crLf++;
    else
      counts.lf++;
  });
  if (after == '\n') counts.Add(last == '\r' ? LineBreak::CrLf : LineBreak::Lf, 1);
  return counts;
}

// `bytes` with every line break in it (a CR at its end included) written as `to`.
inline Bytes WithLineBreaks(std::string_view bytes, LineBreak to) {
  const std::string_view end = LineBreakBytes(to);
  Bytes out;
  out.reserve(bytes.size());
  size_t from = 0;
  ForEachBreak(bytes, true, [&](std::int64_t s) {
    const size_t after = size_t(s);
    const size_t length = bytes[after - 1] == '\n' && after >= 2 && bytes[after - 2] == '\r' ? 2 : 1;
    out.append(bytes.substr(from, after - length - from));
    out.append(end);
    from = after;
  });
  out.append(bytes.substr(from));
  return out;
}

}  // namespace kestrove
