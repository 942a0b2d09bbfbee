#pragma once
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "core/Bytes.h"

namespace kestrove {

// The bytes of a document with a movable gap at the last edit, so that typing anywhere costs the
// distance from the previous edit, not the size of the text.
// The text may be a decrypted one: every storage it leaves is wiped before it is freed (a larger
// one on growth, a text set anew, the buffer's end), and its storage is kept out of core dumps.
class GapBuffer {
 public:
  GapBuffer() = default;
  GapBuffer(const GapBuffer&) = delete;
  GapBuffer& operator=(const GapBuffer&) = delete;
  ~GapBuffer() { Release(); }

  std::int64_t Size() const { return std::int64_t(data_.size() - gapLength()); }
  unsigned char At(std::int64_t pos) const {
    const size_t p = size_t(pos);
    return static_cast<unsigned char>(p < gapStart_ ? data_[p] : data_[p + gapLength()]);
  }

  // Replaces everything with a copy of `text`; the old storage is released.
  void Assign(std::string_view text);
  // Replaces everything with `text`, taking over its storage when it has room to type into past
  // its end (a file read by ReadWholeFile has), so that a large file is not held twice. When it
  // is copied instead, `text` is wiped and emptied: it held the same bytes.
  void Adopt(Bytes&& text);
  void Replace(std::int64_t pos, std::int64_t removed, std::string_view inserted);

  // A file read in pieces. `storage` holds this text at its start and, after it, room that a
  // reader fills while the text is shown: it becomes the buffer, its room the gap at the end.
  // Nothing here reads or writes that room until Extend says bytes were put there, so another
  // thread may fill it meanwhile as long as the buffer is not edited, replaced or freed.
  void TakeOverForAppend(Bytes&& storage);
  // The next `count` bytes of the gap, filled by the reader, are text now.
  void Extend(size_t count) { gapStart_ += count; }

  // Copies [from, to) into `out` (appended), a Bytes or a WipedBytes.
  template <class String>
  void CopyTo(std::int64_t from, std::int64_t to, String& out) const {
    while (from < to) {
      const std::string_view run = Run(from, to - from);
      out.append(run);
      from += std::int64_t(run.size());
    }
  }
  Bytes Slice(std::int64_t from, std::int64_t to) const;
  // The longest run of contiguous bytes from `pos` (up to `limit` bytes), without moving the gap.
  std::string_view Run(std::int64_t pos, std::int64_t limit) const;
  // The whole text in one piece; moves the gap to the end, so it is linear once and free after.
  std::string_view Contiguous();
  // Bytes held, gap included.
  size_t Capacity() const { return data_.size(); }
  // Exchanges the storage with `other`'s without copying it: a lock takes a text away whole.
  void Swap(GapBuffer& other) noexcept {
    data_.swap(other.data_);
    std::swap(gapStart_, other.gapStart_);
    std::swap(gapEnd_, other.gapEnd_);
  }
  // The whole storage, gap and unused capacity included, for a lock that encrypts it in place.
  void ForEachBuffer(const std::function<void(char*, size_t)>& visit) {
    visit(data_.data(), data_.capacity());
  }

 private:
  size_t gapLength() const { return gapEnd_ - gapStart_; }
  void MoveGap(size_t pos);
  void Reserve(size_t needed);
  // Wipes and frees the storage.
  void Release();
  // `data_` is new storage: it stays out of core dumps.
  void Guard();

  // The storage is a Bytes so that a text read from a file can be taken over without a copy; the
  // gap is part of its size.
  Bytes data_;
  size_t gapStart_ = 0;
  size_t gapEnd_ = 0;
};

}  // namespace kestrove
