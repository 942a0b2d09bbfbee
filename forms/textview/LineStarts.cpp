#include "forms/textview/LineStarts.h"

#include <algorithm>
#include <cstring>

namespace kestrove {

namespace {

// Calls `f` with the offset after every LF of `text`; memchr finds them at memory speed.
template <typename F>
void ForEachLineFeed(std::string_view text, F f) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  for (const char* p = begin; p < end;) {
    const void* hit = std::memchr(p, '\n', size_t(end - p));
    if (!hit) break;
    p = static_cast<const char*>(hit) + 1;
    f(std::int64_t(p - begin));
  }
}

}  // namespace

void LineStarts::Assign(std::string_view text) {
  std::vector<std::int64_t> fresh{0};
  ForEachLineFeed(text, [&](std::int64_t s) { fresh.push_back(s); });
  starts_.swap(fresh);
  length_ = std::int64_t(text.size());
  gapStart_ = gapEnd_ = starts_.size();
}

void LineStarts::MoveGap(size_t index) {
  // Entries crossing the gap change between absolute positions and distances from the end.
  while (gapStart_ > index) {
    --gapStart_;
    --gapEnd_;
    starts_[gapEnd_] = length_ - starts_[gapStart_];
  }
  while (gapStart_ < index) {
    starts_[gapStart_] = length_ - starts_[gapEnd_];
    ++gapStart_;
    ++gapEnd_;
  }
}

void LineStarts::Insert(std::int64_t start) {
  if (gapStart_ == gapEnd_) {
    const size_t tail = starts_.size() - gapEnd_;
    const size_t grow = std::max<size_t>(64, starts_.size() / 8);
    starts_.resize(starts_.size() + grow);
    std::memmove(starts_.data() + gapEnd_ + grow, starts_.data() + gapEnd_,
                 tail * sizeof(std::int64_t));
    gapEnd_ += grow;
  }
  starts_[gapStart_++] = start;
}

std::int64_t LineStarts::LineOf(std::int64_t pos) const {
  std::int64_t lo = 0, hi = Count() - 1;
  while (lo < hi) {
    const std::int64_t mid = lo + (hi - lo + 1) / 2;
    if (Start(mid) <= pos)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

void LineStarts::Replace(std::int64_t pos, std::int64_t removed, std::string_view inserted) {
  // Starts up to pos stay in front of the gap; starts inside the removed bytes (after one of
  // its LFs) go; the inserted LFs add theirs; the rest, behind the gap, keep their distance to
  // the end.
  MoveGap(size_t(LineOf(pos) + 1));
  while (gapEnd_ < starts_.size() && length_ - starts_[gapEnd_] <= pos + removed) ++gapEnd_;
  length_ += std::int64_t(inserted.size()) - removed;
  ForEachLineFeed(inserted, [&](std::int64_t s) { Insert(pos + s); });
}

}  // namespace kestrove
