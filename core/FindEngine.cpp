#include "core/FindEngine.h"

#include <algorithm>

#include "core/JobProgress.h"
#include "core/Searcher.h"

namespace kestrove {

namespace {

constexpr size_t kNone = Searcher::kNone;

// The searcher's First and Last over a range of start positions, a slice at a time: each slice
// searches a view of the text that ends (or starts) where an occurrence starting in the slice
// would, so what is found is what a search of the whole text finds first (last) in that range.
class SlicedSearch {
 public:
  SlicedSearch(const Searcher& searcher, std::string_view text, JobProgress& progress,
               size_t slice)
      : searcher_(searcher),
        text_(text),
        progress_(progress),
        slice_(std::max(slice, searcher.Length())) {}

  // The lowest start in [lo, hi) of an occurrence, kNone, or nothing when stopped. `hi` is at
  // most the number of starts the text has.
  std::optional<size_t> First(size_t lo, size_t hi) const {
    const size_t m = searcher_.Length();
    for (size_t a = lo; a < hi;) {
      if (progress_.StopAsked()) return std::nullopt;
      const size_t b = hi - a > slice_ ? a + slice_ : hi;
      const size_t found = searcher_.First(text_.substr(0, b - 1 + m), a);
      progress_.Add(std::int64_t(b - a));
      if (found != kNone) return found;
      a = b;
    }
    return kNone;
  }

  // The highest start in [lo, hi) of an occurrence, kNone, or nothing when stopped.
  std::optional<size_t> Last(size_t lo, size_t hi) const {
    const size_t m = searcher_.Length();
    for (size_t b = hi; b > lo;) {
      if (progress_.StopAsked()) return std::nullopt;
      const size_t a = b - lo > slice_ ? b - slice_ : lo;
      const std::string_view view = text_.substr(a, b - 1 + m - a);
      const size_t found = searcher_.Last(view, view.size());
      progress_.Add(std::int64_t(b - a));
      if (found != kNone) return a + found;
      b = a;
    }
    return kNone;
  }

 private:
  const Searcher& searcher_;
  std::string_view text_;
  JobProgress& progress_;
  size_t slice_;
};

}  // namespace

std::int64_t FindNext(std::string_view text, std::int64_t selStart, std::int64_t selLength,
                      std::string_view findWhat, const FindSettings& settings,
                      TextEncoding encoding) {
  if (findWhat.empty()) return 0;
  const auto n = std::int64_t(text.size());
  const std::int64_t s = std::clamp<std::int64_t>(selStart, 0, n);
  const std::int64_t l = std::clamp<std::int64_t>(selLength, 0, n - s);
  const Searcher searcher(findWhat, settings.MatchCase(), encoding);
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

std::optional<std::int64_t> FindNext(std::string_view text, std::int64_t selStart,
                                     std::int64_t selLength, std::string_view findWhat,
                                     const FindSettings& settings, TextEncoding encoding,
                                     JobProgress& progress, std::size_t slice) {
  const auto n = std::int64_t(text.size());
  const auto m = std::int64_t(findWhat.size());
  if (m == 0 || m > n) return 0;
  const std::int64_t s = std::clamp<std::int64_t>(selStart, 0, n);
  const std::int64_t l = std::clamp<std::int64_t>(selLength, 0, n - s);
  const Searcher searcher(findWhat, settings.MatchCase(), encoding);
  const SlicedSearch search(searcher, text, progress, slice);
  // Occurrences start below `starts`. The first search looks on one side of `split`; wrapping
  // around, the second looks on the other, which is where a search of the whole text finds
  // something once the first has found nothing.
  const auto starts = size_t(n - m + 1);
  const bool down = settings.direction == SearchDirection::kDown;
  const size_t split = down ? size_t(std::min(s + l, n - m + 1))
                            : size_t(std::max<std::int64_t>(s - m + 1, 0));
  progress.SetTotal(std::int64_t(settings.WrapAround() ? starts : down ? starts - split : split));
  std::optional<size_t> found = down ? search.First(split, starts) : search.Last(0, split);
  if (found == kNone && settings.WrapAround())
    found = down ? search.First(0, split) : search.Last(split, starts);
  if (!found) return std::nullopt;
  return *found == kNone ? 0 : std::int64_t(*found) + 1;
}

}  // namespace kestrove
