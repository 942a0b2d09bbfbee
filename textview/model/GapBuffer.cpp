#include "textview/model/GapBuffer.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "core/ProcessHardening.h"
#include "core/Secret.h"

namespace kestrove {

namespace {

// A little room to type into after a whole text is set; more would only be memory that a large
// file never uses.
size_t InitialGap(size_t size) { return std::min<size_t>(64 * 1024, size / 8 + 1024); }

// Below this much spare capacity a text is copied rather than taken over: the first keystrokes
// would otherwise copy it anyway.
constexpr size_t kLeastAdoptedGap = 1024;

}  // namespace

void GapBuffer::Assign(std::string_view text) {
  // The old text goes first unless the new one lies in it: a whole text set anew (a file
  // decrypted) then costs two copies at most, not three.
  const char* old = data_.data();
  const std::less<const char*> before;
  if (before(text.data(), old) || !before(text.data(), old + data_.size())) Release();
  Bytes fresh;
  fresh.reserve(text.size() + InitialGap(text.size()));
  fresh.assign(text);
  Adopt(std::move(fresh));
}

void GapBuffer::Adopt(Bytes&& text) {
  const size_t size = text.size();
  const size_t spare = text.capacity() - size;
  if (spare < kLeastAdoptedGap) {
    Assign(text);
    WipeBytes(text);
    return;
  }
  Release();
  data_ = std::move(text);
  Guard();
  // Within the capacity: no new storage. Any capacity past the gap is left unused.
  data_.resize(size + std::min(spare, InitialGap(size)));
  gapStart_ = size;
  gapEnd_ = data_.size();
}

void GapBuffer::TakeOverForAppend(Bytes&& storage) {
  const size_t size = size_t(Size());
  // The caller put this text at the start of `storage` already.
  Release();
  data_ = std::move(storage);
  Guard();
  gapStart_ = size;
  gapEnd_ = data_.size();
}

void GapBuffer::MoveGap(size_t pos) {
  char* d = data_.data();
  if (pos < gapStart_) {
    const size_t n = gapStart_ - pos;
    std::memmove(d + gapEnd_ - n, d + pos, n);
    gapStart_ -= n;
    gapEnd_ -= n;
  } else if (pos > gapStart_) {
    const size_t n = pos - gapStart_;
    std::memmove(d + gapStart_, d + gapEnd_, n);
    gapStart_ += n;
    gapEnd_ += n;
  }
}

void GapBuffer::Reserve(size_t needed) {
  if (gapLength() >= needed) return;
  const size_t size = data_.size() - gapLength();
  const size_t gap = std::max(needed, std::max<size_t>(4096, size / 16));
  const size_t tail = data_.size() - gapEnd_;
  Bytes fresh(size + gap, '\0');
  if (gapStart_ > 0) std::memcpy(fresh.data(), data_.data(), gapStart_);
  if (tail > 0) std::memcpy(fresh.data() + gapStart_ + gap, data_.data() + gapEnd_, tail);
  data_.swap(fresh);
  Guard();
  gapEnd_ = gapStart_ + gap;
  WipeBytes(fresh);  // the old storage
}

void GapBuffer::Release() {
  WipeBytes(data_);
  Bytes().swap(data_);
  gapStart_ = gapEnd_ = 0;
}

void GapBuffer::Guard() { KeepOutOfDumps(data_.data(), data_.capacity() + 1); }

void GapBuffer::Replace(std::int64_t pos, std::int64_t removed, std::string_view inserted) {
  MoveGap(size_t(pos));
  gapEnd_ += size_t(removed);
  if (inserted.empty()) return;
  Reserve(inserted.size());
  std::memcpy(data_.data() + gapStart_, inserted.data(), inserted.size());
  gapStart_ += inserted.size();
}

Bytes GapBuffer::Slice(std::int64_t from, std::int64_t to) const {
  Bytes out;
  out.reserve(size_t(std::max<std::int64_t>(0, to - from)));
  CopyTo(from, to, out);
  return out;
}

std::string_view GapBuffer::Run(std::int64_t pos, std::int64_t limit) const {
  const size_t p = size_t(pos);
  if (p < gapStart_) return {data_.data() + p, std::min(gapStart_ - p, size_t(limit))};
  const size_t end = data_.size();
  const size_t at = p + gapLength();
  return {data_.data() + at, std::min(end - at, size_t(limit))};
}

std::string_view GapBuffer::Contiguous() {
  MoveGap(data_.size() - gapLength());
  return {data_.data(), gapStart_};
}

}  // namespace kestrove
