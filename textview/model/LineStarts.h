#pragma once
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "core/WipingAllocator.h"

namespace kestrove {

// Where the view's lines begin: at 0 and after every line break. A line break is the pair CR LF,
// a lone LF or a lone CR; a CR right before an LF is the first half of a pair, never a break of
// its own. The entries sit in an array with a gap at the last edit; entries after the gap
// are kept as distances from the end of the text, so an edit changes none of them and typing
// costs the distance moved since the previous edit.
//
// Every entry is at most the text's length, so while the text is shorter than `narrowLimit`
// (4 GiB unless a test picks less) the entries take 32 bits, half the memory; a text that grows
// past it moves to 64-bit entries once.
//
// The entries tell the number of lines and the length of each, a shape of a text that may be a
// decrypted one: every storage they leave is wiped before it is freed, and Clear drops them all.
class LineStarts {
 public:
  explicit LineStarts(std::int64_t narrowLimit = std::numeric_limits<std::uint32_t>::max());

  // The lines of the text `first` followed by `second` (a text in two runs, as a gap buffer
  // holds it; a CR ending `first` and an LF starting `second` are one break).
  void Assign(std::string_view first, std::string_view second = {});
  // No entries at all, not even the first line's, and no storage: for a text locked away.
  void Clear();
  // Follows the replacement of `removed` bytes at `pos` by `inserted`. A CR at either edge may
  // change between a lone CR and the first half of a pair, so the index is told the bytes
  // around the edit as they are after it: `before` at pos - 1 and `after` right behind the
  // inserted bytes (-1 where the text ends).
  void Replace(std::int64_t pos, std::int64_t removed, std::string_view inserted, int before,
               int after);

  // A file read in pieces. Appends to `out` the starts of the lines that begin inside `piece`,
  // the bytes of the text from `base` on, a CR at its end taken as a break of its own (Append
  // mends that when the next piece starts with an LF). A reader thread calls it; it touches no
  // index.
  static void FindStarts(std::string_view piece, std::int64_t base,
                         std::vector<std::int64_t>& out);
  // The text grew at its end to `length` bytes, with `starts` (ascending, FindStarts') the
  // lines that begin in what was added; `joinsPair`: the text ended in a CR and what was added
  // starts with an LF, so the line start after that CR goes. Costs the lines added, not the
  // lines held.
  void Append(std::int64_t length, const std::vector<std::int64_t>& starts, bool joinsPair);
  // Room for `count` entries in all, so that appending up to there allocates nothing.
  void Reserve(size_t count);

  std::int64_t Count() const { return std::int64_t(slots_ - gapLength()); }
  std::int64_t Start(std::int64_t line) const {
    const size_t i = size_t(line);
    return i < gapStart_ ? Slot(i) : length_ - Slot(i + gapLength());
  }
  // The line holding `pos` (0..text length).
  std::int64_t LineOf(std::int64_t pos) const;
  std::int64_t TextLength() const { return length_; }
  // Bytes held for the entries, gap included.
  size_t Footprint() const {
    return narrow_.capacity() * sizeof(std::uint32_t) + wide_.capacity() * sizeof(std::int64_t);
  }
  bool Wide() const { return wide_.size() > 0; }

 private:
  size_t gapLength() const { return gapEnd_ - gapStart_; }
  std::int64_t Slot(size_t i) const { return Wide() ? wide_[i] : std::int64_t(narrow_[i]); }
  void SetSlot(size_t i, std::int64_t value) {
    if (Wide())
      wide_[i] = value;
    else
      narrow_[i] = std::uint32_t(value);
  }
  void MoveGap(size_t index);
  void Insert(std::int64_t start);
  void GrowGap();
  void Widen();

  std::int64_t narrowLimit_;
  // One of the two holds the entries: narrow_ while the text fits, wide_ after.
  std::vector<std::uint32_t, WipingAllocator<std::uint32_t>> narrow_;
  std::vector<std::int64_t, WipingAllocator<std::int64_t>> wide_;
  size_t slots_ = 0;
  size_t gapStart_ = 0;
  size_t gapEnd_ = 0;
  std::int64_t length_ = 0;
};

}  // namespace kestrove
