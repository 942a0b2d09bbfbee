#include "core/LineIndex.h"

#include <algorithm>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kestrove {

namespace {

// Records the pair whose LF sits at 0-based `lf`, if a CR stands before it.
inline void Record(const char* data, size_t lf, LineIndex& index) {
  if (lf > 0 && data[lf - 1] == '\r') {
    // The CR sits at 0-based lf - 1, so at 1-based position lf.
    index.LineStarts.push_back(std::int32_t(lf));
    ++index.LineCount;
  }
}

}  // namespace

bool LineIndexBuilder::ScanTo(size_t end) {
  end = std::min(end, text_.size());
  const char* data = text_.data();
  size_t at = scanned_;
  // A pair is found by its LF; the CR before it may lie in the slice already scanned.
#if defined(__SSE2__)
  // Sixty-four positions at a time: the LF test alone decides whether a block needs a look, so
  // prose costs about what memchr does and a text of nothing but line breaks stays linear too.
  const __m128i lf = _mm_set1_epi8('\n');
  while (at + 64 <= end) {
    const auto* p = reinterpret_cast<const __m128i*>(data + at);
    const __m128i a = _mm_cmpeq_epi8(_mm_loadu_si128(p), lf);
    const __m128i b = _mm_cmpeq_epi8(_mm_loadu_si128(p + 1), lf);
    const __m128i c = _mm_cmpeq_epi8(_mm_loadu_si128(p + 2), lf);
    const __m128i d = _mm_cmpeq_epi8(_mm_loadu_si128(p + 3), lf);
    if (_mm_movemask_epi8(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d))) != 0) {
      std::uint64_t mask = std::uint64_t(unsigned(_mm_movemask_epi8(a))) |
                           std::uint64_t(unsigned(_mm_movemask_epi8(b))) << 16 |
                           std::uint64_t(unsigned(_mm_movemask_epi8(c))) << 32 |
                           std::uint64_t(unsigned(_mm_movemask_epi8(d))) << 48;
      while (mask) {
        Record(data, at + size_t(__builtin_ctzll(mask)), index_);
        mask &= mask - 1;
      }
    }
    at += 64;
  }
#endif
  while (at < end) {
    const void* hit = std::memchr(data + at, '\n', end - at);
    if (!hit) break;
    const size_t lfAt = size_t(static_cast<const char*>(hit) - data);
    Record(data, lfAt, index_);
    at = lfAt + 1;
  }
  scanned_ = std::max(scanned_, end);
  return Done();
}

LineIndex BuildLineIndex(std::string_view text) {
  LineIndexBuilder builder(text);
  builder.ScanTo(text.size());
  return builder.Take();
}

std::int32_t ProposeLine(const std::vector<std::int32_t>& lineStarts, std::int64_t selStart) {
  // Entries below selStart: entry 0 (when selStart > 0) and every pair whose CR lies at 0-based
  // entry - 1 < selStart - 1, i.e. whose LF ends at or before the caret.
  const auto below = std::lower_bound(lineStarts.begin(), lineStarts.end(), selStart,
                                      [](std::int32_t e, std::int64_t s) { return e < s; });
  return std::max<std::int32_t>(1, std::int32_t(below - lineStarts.begin()));
}

std::int64_t LineStartPosition(const std::vector<std::int32_t>& lineStarts, std::int32_t line) {
  if (line <= 1) return 0;
  return std::int64_t(lineStarts[size_t(line - 1)]) + 1;
}

std::int32_t ReadLineNumber(QStringView entry) {
  const QStringView digits = entry.trimmed();
  if (digits.isEmpty()) return 0;
  std::int64_t value = 0;
  for (const QChar c : digits) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c.unicode() - u'0');
    if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  }
  return std::int32_t(value);
}

}  // namespace kestrove
