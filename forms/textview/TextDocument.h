#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/Bytes.h"
#include "forms/textview/EditHistory.h"
#include "forms/textview/GapBuffer.h"
#include "forms/textview/LineStarts.h"

namespace kestrove {

// The text of a view: code-page bytes, one per character, with the index of its lines and its
// undo history. A line of the view ends after an LF; a CR right before that LF belongs to the
// line break (the pair CR LF), any other CR and NUL are characters like the rest.
class TextDocument {
 public:
  struct Change {
    std::int64_t pos;
    std::int64_t removed;
    std::int64_t inserted;
    bool lineBreaks;  // an LF was removed or inserted: lines were added, dropped or joined
  };
  // Told of every change of the bytes, after the line index follows it. Assign reports the whole
  // text as replaced.
  std::function<void(const Change&)> onChange;

  // Replaces the whole text and forgets the undo history. The new text counts as modified until
  // SetModified(false) says it is what the file holds.
  void Assign(std::string_view text);
  // The same, taking over the storage of `text` where it can (GapBuffer::Adopt).
  void Adopt(Bytes&& text);

  // Whether the text differs from the point last marked unmodified (a file loaded or saved): an
  // edit makes it modified, undoing back to that point makes it unmodified again.
  bool IsModified() const { return modifiedBeyondHistory_ || history_.State() != cleanState_; }
  void SetModified(bool modified);
  // Replaces [pos, pos + removed) with `inserted` as one step of the undo history, or, with
  // `withPrevious`, as part of the step before it.
  void Replace(std::int64_t pos, std::int64_t removed, std::string_view inserted, Edit::Kind kind,
               Selection before, Selection after, bool withPrevious = false);
  // Exchanges everything but the listener with `other`: the text, its line index, the undo
  // history and the changed mark, without copying a byte (a lock takes them away whole and gives
  // them back). This document's listener is told its whole text was replaced.
  void SwapContents(TextDocument& other);
  // Every buffer that holds text, the history's included, for a lock that encrypts them in place.
  void ForEachBuffer(const std::function<void(char*, size_t)>& visit) {
    bytes_.ForEachBuffer(visit);
    history_.ForEachBuffer(visit);
  }

  EditHistory& History() { return history_; }
  const EditHistory& History() const { return history_; }
  // Takes back (or redoes) one step, with the parts recorded along with it; returns the selection
  // to show after it.
  Selection Undo();
  Selection Redo();

  std::int64_t Size() const { return bytes_.Size(); }
  unsigned char At(std::int64_t pos) const { return bytes_.At(pos); }
  Bytes Slice(std::int64_t from, std::int64_t to) const { return bytes_.Slice(from, to); }
  void CopyTo(std::int64_t from, std::int64_t to, Bytes& out) const {
    bytes_.CopyTo(from, to, out);
  }
  std::string_view Run(std::int64_t pos, std::int64_t limit) const {
    return bytes_.Run(pos, limit);
  }
  std::string_view Contiguous() { return bytes_.Contiguous(); }
  // Bytes held for the text and its line index, for memory figures.
  size_t Footprint() const { return bytes_.Capacity() + lines_.Footprint(); }

  std::int64_t LineCount() const { return lines_.Count(); }
  std::int64_t LineStart(std::int64_t line) const { return lines_.Start(line); }
  // Where the line's characters end: before its LF, or before its CR LF pair.
  std::int64_t LineEnd(std::int64_t line) const;
  // Where the next line starts (the text length for the last line).
  std::int64_t LineNext(std::int64_t line) const;
  std::int64_t LineOf(std::int64_t pos) const { return lines_.LineOf(pos); }

  // A caret can stand anywhere but between the CR and the LF of a pair; such a position moves
  // in front of the pair.
  std::int64_t CaretPosition(std::int64_t pos) const;
  bool IsCrLfAt(std::int64_t pos) const {
    return pos >= 0 && pos + 1 < Size() && At(pos) == '\r' && At(pos + 1) == '\n';
  }

 private:
  void Apply(std::int64_t pos, std::string_view removed, std::string_view inserted);
  void Reindex(std::int64_t oldSize);

  GapBuffer bytes_;
  LineStarts lines_;
  EditHistory history_;
  std::uint64_t cleanState_ = 0;
  bool modifiedBeyondHistory_ = false;  // set by Assign and SetModified(true)
};

}  // namespace kestrove
