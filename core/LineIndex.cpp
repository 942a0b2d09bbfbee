#include "core/LineIndex.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kestrove {

bool LineIndexBuilder::ScanTo(size_t end) {
  end = std::min(end, text_.size());
  const char* data = text_.data();
  size_t at = scanned_;
  // A pair is found by its LF; the CR before it may lie in the slice already scanned.
  while (at < end) {
    const void* hit = std::memchr(data + at, '\n', end - at);
    if (!hit) break;
    const size_t lf = size_t(static_cast<const char*>(hit) - data);
    if (lf > 0 && data[lf - 1] == '\r') {
      // The CR sits at 0-based lf - 1, so at 1-based position lf.
      index_.LineStarts.push_back(std::int32_t(lf));
      ++index_.LineCount;
    }
    at = lf + 1;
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
