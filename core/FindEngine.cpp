#include "core/FindEngine.h"

#include <algorithm>

#include "core/Searcher.h"

namespace kestrove {

std::int64_t FindNext(std::string_view text, std::int64_t selStart, std::int64_t selLength,
                      std::string_view findWhat, const FindSettings& settings,
                      TextEncoding encoding) {
  if (findWhat.empty()) return 0;
  const auto n = std::int64_t(text.size());
  const std::int64_t s = std::clamp<std::int64_t>(selStart, 0, n);
  const std::int64_t l = std::clamp<std::int64_t>(selLength, 0, n - s);
  const Searcher searcher(findWhat, settings.MatchCase(), encoding);
  constexpr size_t kNone = Searcher::kNone;
  size_t found = kNone;
  if (settings.direction == SearchDirection::kUp) {
    if (s > 0) found = searcher.Last(text, size_t(s));
    if (found == kNone && settings.WrapAround()) found = searcher.Last(text, text.size());
  } else {
    found = searcher.First(text, size_t(s + l));
    if (found == kNone && settings.WrapAround()) found = searcher.First(text, 0);
  }
  return found == kNone ? 0 : std::int64_t(found) + 1;
}

}  // namespace kestrove
