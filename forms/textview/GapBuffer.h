#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/Bytes.h"

namespace kestrove {

// The bytes of a document with a movable gap at the last edit, so that typing anywhere costs the
// distance from the previous edit, not the size of the text.
class GapBuffer {
 public:
  std::int64_t Size() const { return std::int64_t(data_.size() - gapLength()); }
  unsigned char At(std::int64_t pos) const {
    const size_t p = size_t(pos);
    return static_cast<unsigned char>(p < gapStart_ ? data_[p] : data_[p + gapLength()]);
  }

  // Replaces everything; the old storage is released.
  void Assign(std::string_view text);
  void Replace(std::int64_t pos, std::int64_t removed, std::string_view inserted);

  // Copies [from, to) into `out` (appended).
  void CopyTo(std::int64_t from, std::int64_t to, Bytes& out) const;
  Bytes Slice(std::int64_t from, std::int64_t to) const;
  // The longest run of contiguous bytes from `pos` (up to `limit` bytes), without moving the gap.
  std::string_view Run(std::int64_t pos, std::int64_t limit) const;
  // The whole text in one piece; moves the gap to the end, so it is linear once and free after.
  std::string_view Contiguous();

 private:
  size_t gapLength() const { return gapEnd_ - gapStart_; }
  void MoveGap(size_t pos);
  void Reserve(size_t needed);

  std::vector<char> data_;
  size_t gapStart_ = 0;
  size_t gapEnd_ = 0;
};

}  // namespace kestrove
