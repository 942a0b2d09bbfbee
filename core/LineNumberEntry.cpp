/*
 * Reads a trimmed entry as decimal digits; any other character, or a value past the 32-bit
 * maximum, gives 0.
 */
#include "core/LineNumberEntry.h"

#include <limits>

namespace kestrove {

std::int32_t ReadLineNumber(QStringView entry) {
  const QStringView digits = entry.trimmed();
  if (digits.isEmpty()) return 0;
  std::int64_t value = 0;
  for (const QChar c : digits) {
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c.unicode() - u'0');
    // The value is checked after every digit, so the 64-bit sum never overflows.
    if (value > std::numeric_limits<std::int32_t>::max()) return 0;
  }
  return std::int32_t(value);
}

}  // namespace kestrove
