#include "textview/model/LineStarts.h"

#include <algorithm>
#include <cstring>

#include "textview/model/LineBreaks.h"

namespace kestrove {

namespace {

// Makes `grow` free entries at `gapEnd`, moving the entries behind the gap up.
template <typename Vector>
void OpenGap(Vector& v, size_t gapEnd, size_t grow) {
  using T = typename Vector::value_type;
  const size_t tail = v.size() - gapEnd;
  v.resize(v.size() + grow);
  std::memmove(v.data() + gapEnd + grow, v.data() + gapEnd, tail * sizeof(T));
}

}  // namespace

LineStarts::LineStarts(std::int64_t narrowLimit) : narrowLimit_(narrowLimit) { Assign({}); }

void LineStarts::Assign(std::string_view first, std::string_view second) {
  // A CR ending the first run is half of a pair when the second starts with an LF.
  const bool crEndsFirst = second.empty() || second.front() != '\n';
  const std::int64_t secondAt = std::int64_t(first.size());
  const auto forEachStart = [&](auto&& f) {
    ForEachBreak(first, crEndsFirst, f);
    ForEachBreak(second, true, [&](std::int64_t s) { f(secondAt + s); });
  };
  // Counted first, so the index is allocated once at its final size: growing it as the lines
  // are found would hold up to three times its size for a moment.
  size_t count = 1;
  forEachStart([&](std::int64_t) { ++count; });
  Clear();
  length_ = std::int64_t(first.size() + second.size());
  if (length_ > narrowLimit_) {
    wide_.reserve(count);
    wide_.push_back(0);
    forEachStart([&](std::int64_t s) { wide_.push_back(s); });
  } else {
    narrow_.reserve(count);
    narrow_.push_back(0);
    forEachStart([&](std::int64_t s) { narrow_.push_back(std::uint32_t(s)); });
  }
  slots_ = count;
  gapStart_ = gapEnd_ = slots_;
}

void LineStarts::Clear() {
  decltype(narrow_)().swap(narrow_);
  decltype(wide_)().swap(wide_);
  slots_ = gapStart_ = gapEnd_ = 0;
  length_ = 0;
}

void LineStarts::Widen() {
  wide_.assign(narrow_.begin(), narrow_.end());
  decltype(narrow_)().swap(narrow_);
}

void LineStarts::MoveGap(size_t index) {
  // Entries crossing the gap change between absolute positions and distances from the end.
  while (gapStart_ > index) {
    --gapStart_;
    --gapEnd_;
    SetSlot(gapEnd_, length_ - Slot(gapStart_));
  }
  while (gapStart_ < index) {
    SetSlot(gapStart_, length_ - Slot(gapEnd_));
    ++gapStart_;
    ++gapEnd_;
  }
}

void LineStarts::GrowGap() {
  const size_t grow = std::max<size_t>(64, slots_ / 8);
  if (Wide())
    OpenGap(wide_, gapEnd_, grow);
  else
    OpenGap(narrow_, gapEnd_, grow);
  slots_ += grow;
  gapEnd_ += grow;
}

void LineStarts::Insert(std::int64_t start) {
  if (gapStart_ == gapEnd_) GrowGap();
  SetSlot(gapStart_++, start);
}

void LineStarts::FindStarts(std::string_view piece, std::int64_t base,
                            std::vector<std::int64_t>& out) {
  ForEachBreak(piece, true, [&](std::int64_t s) { out.push_back(base + s); });
}

void LineStarts::Reserve(size_t count) {
  if (Wide())
    wide_.reserve(count);
  else
    narrow_.reserve(count);
}

void LineStarts::Append(std::int64_t length, const std::vector<std::int64_t>& starts,
                        bool joinsPair) {
  MoveGap(size_t(Count()));  // entries after the gap would have to move with every one added
  // Closes the gap: the entries go on at the end.
  const size_t kept = gapStart_ - (joinsPair && gapStart_ > 1 ? 1 : 0);
  if (Wide())
    wide_.resize(kept);
  else
    narrow_.resize(kept);
  slots_ = gapEnd_ = kept;
  length_ = length;
  if (!Wide() && length_ > narrowLimit_) Widen();
  const size_t needed = kept + starts.size();
  // Grown by an eighth rather than doubled: the index of a large file is tens of megabytes.
  const size_t capacity = Wide() ? wide_.capacity() : narrow_.capacity();
  if (needed > capacity) Reserve(std::max(needed, kept + kept / 8));
  for (const std::int64_t s : starts) {
    if (Wide())
      wide_.push_back(s);
    else
      narrow_.push_back(std::uint32_t(s));
  }
  slots_ = gapStart_ = gapEnd_ = needed;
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

void LineStarts::Replace(std::int64_t pos, std::int64_t removed, std::string_view inserted,
                         int before, int after) {
  // Starts before pos stay in front of the gap. A start at pos depends on the bytes on both
  // sides of pos, and one right behind the removed bytes on the last of them: both go with the
  // starts inside the removed bytes and are found again in the new bytes. The rest, behind the
  // gap, keep their distance to the end.
  const std::int64_t line = LineOf(pos);
  MoveGap(size_t(pos > 0 && Start(line) == pos ? line : line + 1));
  while (gapEnd_ < slots_ && length_ - Slot(gapEnd_) <= pos + removed) ++gapEnd_;
  length_ += std::int64_t(inserted.size()) - removed;
  if (!Wide() && length_ > narrowLimit_) Widen();
  // The byte before pos ends a line if it is an LF, or a CR that no LF follows now.
  const int next = inserted.empty() ? after : static_cast<unsigned char>(inserted.front());
  if (pos > 0 && (before == '\n' || (before == '\r' && next != '\n'))) Insert(pos);
  ForEachBreak(inserted, after != '\n', [&](std::int64_t s) { Insert(pos + s); });
}

}  // namespace kestrove
