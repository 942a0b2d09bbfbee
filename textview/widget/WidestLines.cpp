#include "textview/widget/WidestLines.h"

#include <cmath>
#include <limits>

namespace kestrove {

void WidestLines::Clear() {
  counts_.clear();
  floor_ = std::numeric_limits<qreal>::max();
}

void WidestLines::Add(qreal width, std::int64_t lines) {
  if (width < floor_) return;
  counts_[width] += lines;
  if (counts_.size() <= kKept) return;
  // The narrowest counted width goes: from now on only wider lines are counted.
  floor_ = std::nextafter(counts_.begin()->first, std::numeric_limits<qreal>::max());
  counts_.erase(counts_.begin());
}

void WidestLines::Remove(qreal width) {
  if (width < floor_) return;
  const auto it = counts_.find(width);
  if (it == counts_.end()) {
    Clear();  // out of step: measure again
    return;
  }
  if (--it->second == 0) counts_.erase(it);
}

}  // namespace kestrove
