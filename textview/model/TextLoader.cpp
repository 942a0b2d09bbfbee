#include "textview/model/TextLoader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Secret.h"
#include "core/Utf8PieceCheck.h"

namespace kestrove {

struct TextLoader::Shared {
  FileHandle fd;
  Bytes first;
  std::int64_t expected = 0;
  std::atomic<bool> cancel{false};
  Utf8PieceCheck utf8;  // the worker's own until it has read the last piece
};

namespace {

using Starts = std::vector<std::int64_t>;

// The line index of the whole file, guessed from its first piece: reserved once, it is not
// copied as it grows. Capped, so that a start of many short lines cannot reserve far more than
// the rest needs; a guess that is short grows by an eighth at a time.
size_t GuessLines(std::int64_t linesSoFar, size_t firstSize, std::int64_t expected) {
  const double perByte = double(linesSoFar) / double(std::max<size_t>(firstSize, 1));
  const double guess = perByte * double(expected) * 1.05 + 64;
  return size_t(std::min(guess, double(expected) / 8 + 64));
}

// read() that goes on after a signal; the count read, or -1 with errno.
ssize_t ReadSome(int fd, char* into, size_t count) {
  for (;;) {
    const ssize_t n = ::read(fd, into, count);
    if (n >= 0 || errno != EINTR) return n;
  }
}

// The breaks `piece` adds after the byte `before` (-1: none), as BreaksAround(piece, before, -1)
// counts them, from the line starts FindStarts found in it (from `base` on): each start follows
// a break, so the bytes are not read a second time.
LineBreakCounts BreakKinds(std::string_view piece, std::int64_t base, const Starts& starts,
                           int before) {
  LineBreakCounts counts;
  if (before == '\r' && (piece.empty() || piece.front() != '\n')) counts.cr++;
  const auto at = [&](std::int64_t pos) {
    return pos >= base ? static_cast<unsigned char>(piece[size_t(pos - base)]) : before;
  };
  for (const std::int64_t start : starts) {
    if (at(start - 1) == '\r')
      counts.cr++;
    else if (at(start - 2) == '\r')
      counts.crLf++;
    else
      counts.lf++;
  }
  return counts;
}

}  // namespace

TextLoader::~TextLoader() {
  onEnded = nullptr;
  Stop();
}

void TextLoader::Start(FileHandle&& fd, const Bytes& first, std::int64_t expected,
                       TextDocument& doc) {
  Stop();
  auto shared = std::make_shared<Shared>();
  shared->fd.Reset(fd.Release());
  shared->first = first;
  shared->expected = expected;
  doc.ReserveLines(GuessLines(doc.LineCount(), first.size(), expected));
  doc_ = &doc;
  shared_ = shared;
  doc.onStorageClaimed = [this] {
    if (!Running()) return;
    Stop();
    if (onEnded) onEnded(End::kInterrupted, {});
  };
  worker_ = std::thread([this, shared] { Work(shared); });
}

void TextLoader::Cancel() {
  if (!Running()) return;
  Stop();
  if (onEnded) onEnded(End::kCancelled, {});
}

void TextLoader::Stop() {
  if (!doc_) return;
  shared_->cancel = true;
  if (worker_.joinable()) worker_.join();
  doc_->onStorageClaimed = nullptr;
  doc_ = nullptr;
  shared_.reset();
}

void TextLoader::Finish(End end, const FileError& error) {
  Stop();
  if (onEnded) onEnded(end, error);
}

void TextLoader::Post(const std::shared_ptr<Shared>& shared, std::function<void()> step) {
  // Dropped with the context when the loader goes; skipped when this load has ended meanwhile.
  QMetaObject::invokeMethod(
      &context_,
      [this, shared, step = std::move(step)] {
        if (shared_ == shared) step();
      },
      Qt::QueuedConnection);
}

void TextLoader::Work(std::shared_ptr<Shared> shared) {
  const size_t firstSize = shared->first.size();
  const size_t room = std::max(size_t(std::max<std::int64_t>(shared->expected, 0)), firstSize) +
                      kReadSpareCapacity;
  // Sized here, off the document's thread: filling a gigabyte with zeros takes a while. A step
  // at a time (a resize within the capacity moves nothing), so a Cancel meanwhile is not kept
  // waiting for all of it.
  auto storage = std::make_shared<Bytes>();
  storage->reserve(room);
  constexpr size_t kFillStep = 64 << 20;
  while (storage->size() < room) {
    if (shared->cancel) return;
    storage->resize(std::min(room, storage->size() + kFillStep));
  }
  std::memcpy(storage->data(), shared->first.data(), firstSize);
  shared->utf8.Feed(shared->first);
  WipeBytes(shared->first);
  // The bytes stay where they are when the document takes the storage over.
  char* const base = storage->data();
  Post(shared, [this, storage] { doc_->TakeOverForAppend(std::move(*storage)); });
  const int fd = shared->fd.get();
  const size_t piece = pieceSize_;
  size_t filled = firstSize;
  int lastByte = firstSize > 0 ? static_cast<unsigned char>(base[firstSize - 1]) : -1;
  while (!shared->cancel) {
    const bool inRoom = filled < room;
    Bytes beyond;
    if (!inRoom) beyond.resize(piece);
    char* into = inRoom ? base + filled : beyond.data();
    const ssize_t n = ReadSome(fd, into, inRoom ? std::min(piece, room - filled) : piece);
    if (n < 0) {
      const FileError error = FileErrorFromErrno(errno);
      Post(shared, [this, error] { Finish(End::kFailed, error); });
      return;
    }
    if (n == 0) break;
    const std::string_view bytes(into, size_t(n));
    shared->utf8.Feed(bytes);
    auto starts = std::make_shared<Starts>();
    LineStarts::FindStarts(bytes, std::int64_t(filled), *starts);
    const LineBreakCounts breaks = BreakKinds(bytes, std::int64_t(filled), *starts, lastByte);
    lastByte = static_cast<unsigned char>(bytes.back());
    filled += size_t(n);
    std::function<void()> append;
    if (inRoom) {
      append = [this, n, starts, breaks] { doc_->AppendLoaded(n, *starts, breaks); };
    } else {
      beyond.resize(size_t(n));
      auto piece = std::make_shared<Bytes>(std::move(beyond));
      append = [this, piece, starts, breaks] { doc_->AppendBytes(*piece, *starts, breaks); };
    }
    Post(shared, [this, append, expected = shared->expected] {
      append();
      if (onProgress) onProgress(doc_->Size(), expected);
    });
  }
  if (shared->cancel) return;
  const TextEncoding encoding = shared->utf8.Verdict();
  Post(shared, [this, encoding] {
    encoding_ = encoding;
    Finish(End::kDone, {});
  });
}

}  // namespace kestrove
