#pragma once
#include <QObject>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include "core/Bytes.h"
#include "core/FileHandle.h"
#include "core/FileSystem.h"
#include "core/TextEncoding.h"
#include "textview/model/TextDocument.h"

namespace kestrove {

// Reads the rest of a file into a document that already shows its first bytes, so that a file
// of any size shows at once. A worker thread reads straight into storage reserved once for the
// whole file (no second copy of the bytes) and finds the line starts of each piece it read; the
// piece joins the text on the thread that owns the document, as an insertion at its end, so
// the view follows the text as it grows and the interface stays free meanwhile.
//
// The document must not be edited while the load runs (the caller keeps it read-only): anything
// that changes or hands on its storage first stops the load (TextDocument::onStorageClaimed),
// which then ends as kInterrupted. Bytes past the storage (a file that grew while it was read)
// are read into pieces of their own and copied in.
class TextLoader {
 public:
  enum class End {
    kDone,         // the whole file is in the text
    kFailed,       // a read failed: the text holds only the start of the file
    kCancelled,    // Cancel: the same
    kInterrupted,  // the document's storage was claimed (replaced, edited, handed on)
  };

  // The first piece a caller reads and shows before it starts the load, and the size of the
  // pieces after it: large enough that a piece costs the interface little beside its bytes,
  // small enough that the text grows smoothly.
  static constexpr size_t kFirstPiece = 1 << 20;
  static constexpr size_t kPiece = 4 << 20;

  // The bytes that are in the text so far, of the size the file had when it was opened. Told
  // after each piece joins.
  std::function<void(std::int64_t loaded, std::int64_t expected)> onProgress;
  // Told once when the load ends, however it ends, after Running() turned false; `error` says
  // why a read failed.
  std::function<void(End end, const FileError& error)> onEnded;

  TextLoader() = default;
  // Stops a load under way without telling onEnded: whoever owned it is going too.
  ~TextLoader();
  TextLoader(const TextLoader&) = delete;
  TextLoader& operator=(const TextLoader&) = delete;

  // `doc` holds `first`, the bytes read so far from `fd`, which stands right after them;
  // `expected` is the file's size when it was opened. Reads the rest.
  void Start(FileHandle&& fd, const Bytes& first, std::int64_t expected, TextDocument& doc);
  // Stops the load; the text keeps what had joined it. Nothing while none runs.
  void Cancel();
  bool Running() const { return doc_ != nullptr; }
  // How the whole text is to be read (Utf8Text::Detect), once the load has ended kDone: the
  // reader checks each piece as it reads it, so the text is not read through again at the end.
  TextEncoding Encoding() const { return encoding_; }
  // Tests read in small pieces, to cross many piece boundaries with a small file.
  void SetPieceSize(size_t bytes) { pieceSize_ = std::max<size_t>(bytes, 1); }

 private:
  struct Shared;
  void Work(std::shared_ptr<Shared> shared);
  // Runs `step` on the document's thread, unless the load has ended meanwhile.
  void Post(const std::shared_ptr<Shared>& shared, std::function<void()> step);
  // Ends the load the worker finished (or failed).
  void Finish(End end, const FileError& error);
  void Stop();

  size_t pieceSize_ = kPiece;
  QObject context_;  // the document's thread, for the pieces the worker posts
  TextDocument* doc_ = nullptr;
  std::shared_ptr<Shared> shared_;
  TextEncoding encoding_ = TextEncoding::Windows1253;
  std::thread worker_;
};

}  // namespace kestrove
