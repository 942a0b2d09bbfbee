#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Bytes.h"
#include "core/TextBox.h"
#include "textview/model/EditHistory.h"
#include "textview/model/GapBuffer.h"
#include "textview/model/LineBreaks.h"
#include "textview/model/LineStarts.h"

namespace kestrove {

// The text of a view: its bytes, with the index of its lines and its undo history. A line of the
// view ends at a line break: the pair CR LF, a lone LF or a lone CR (LineBreaks.h).
class TextDocument {
 public:
  struct Change {
    std::int64_t pos;
    std::int64_t removed;
    std::int64_t inserted;
    bool lineBreaks;  // a line break was removed or inserted: lines were added, dropped or joined
    // The bytes removed, valid during the call; empty when a whole text was replaced.
    std::string_view removedBytes = {};
  };
  // Told of every change of the bytes, after the line index follows it. Assign reports the whole
  // text as replaced.
  std::function<void(const Change&)> onChange;
  // Told before any change of the bytes, while they are still as they were.
  std::function<void()> onBeforeChange;
  // Told once, then forgotten, before the text's storage is changed or given away by anything
  // but the appends of a load (an edit, a whole text set, an exchange, a lock's pass over the
  // buffers, the document's end): a reader filling it from another thread stops there first.
  std::function<void()> onStorageClaimed;

  TextDocument() = default;
  ~TextDocument() { ClaimStorage(); }
  TextDocument(const TextDocument&) = delete;
  TextDocument& operator=(const TextDocument&) = delete;

  // Replaces the whole text and forgets the undo history. The new text counts as modified until
  // SetModified(false) says it is what the file holds.
  void Assign(std::string_view text);
  // The same, taking over the storage of `text` where it can (GapBuffer::Adopt).
  void Adopt(Bytes&& text);

  // A file read in pieces (TextLoader): `storage` holds this text at its start and room for the
  // rest, which a reader fills (GapBuffer::TakeOverForAppend). No change is told: the text is
  // the same.
  void TakeOverForAppend(Bytes&& storage) { bytes_.TakeOverForAppend(std::move(storage)); }
  // The reader's next `count` bytes are text now; `starts` are the lines that begin in them
  // (LineStarts::FindStarts) and `breaks` the line breaks they add after the text's last byte
  // (BreaksAround(bytes, that byte, -1)): the reader finds both, so the document's thread does
  // not read the bytes again. Told as an insertion at the end; the undo history and the changed
  // mark stay as they are: the text is still the file's.
  void AppendLoaded(std::int64_t count, const std::vector<std::int64_t>& starts,
                    const LineBreakCounts& breaks);
  // The same for bytes read past the room (the file grew while it was read), copied in.
  void AppendBytes(std::string_view bytes, const std::vector<std::int64_t>& starts,
                   const LineBreakCounts& breaks);
  // Room for `lines` lines in all, for a load that knows about how many are coming.
  void ReserveLines(size_t lines) { lines_.Reserve(lines); }

  // Whether the text differs from the point last marked unmodified (a file loaded or saved): an
  // edit makes it modified, undoing back to that point makes it unmodified again.
  bool IsModified() const { return modifiedBeyondHistory_ || history_.State() != cleanState_; }
  void SetModified(bool modified);
  // TextBox::Mark and MarkSaved.
  TextMark Mark();
  void MarkSaved(const TextMark& mark);
  // Replaces [pos, pos + removed) with `inserted` as one step of the undo history, or, with
  // `withPrevious`, as part of the step before it; returns the selection after it, which is
  // `after` kept out of any CR LF pair (see CaretPosition).
  //
  // No edit splits a CR LF pair: an end of the range between its CR and its LF takes the whole
  // pair in, and an insertion there goes in front of the pair (`after` moves with it). Where an
  // edit brings a CR and an LF together (a text ending in CR put before an LF, the characters
  // between them removed), they are a line break from then on, and a caret that would stand
  // between them stands in front of them.
  Selection Replace(std::int64_t pos, std::int64_t removed, std::string_view inserted,
                    Edit::Kind kind, Selection before, Selection after, bool withPrevious = false);
  // Writes every line break as `to`, as one step of the undo history that replaces the stretch
  // from the first break that changes to the end of the last one; `sel` moves with the text
  // around it. Nothing (no step) when every break is `to` already.
  std::optional<Selection> ConvertLineBreaks(LineBreak to, Selection sel);
  // Exchanges everything but the listener with `other`: the text, its line index, the undo
  // history and the changed mark, without copying a byte (a lock takes them away whole and gives
  // them back). This document's listener is told its whole text was replaced.
  void SwapContents(TextDocument& other);
  // For a lock: the line index and the counts of each kind of break go, wiped (they tell the
  // number of lines and the length of each), and are built again from the text once it is back
  // and readable. Meanwhile the document has no lines at all: nothing may read or edit it.
  void DropLineIndex();
  void RebuildLineIndex();
  // Every buffer that holds text, the history's included, for a lock that encrypts them in place.
  void ForEachBuffer(const std::function<void(char*, size_t)>& visit) {
    ClaimStorage();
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
  // The same, wiped when it goes: a passing copy (for an input method, an accessibility tool)
  // of a text that may be a decrypted one.
  WipedBytes WipedSlice(std::int64_t from, std::int64_t to) const {
    WipedBytes out;
    out.reserve(size_t(to - from));
    bytes_.CopyTo(from, to, out);
    return out;
  }
  template <class String>
  void CopyTo(std::int64_t from, std::int64_t to, String& out) const {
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
  // Where the line's characters end: before its line break.
  std::int64_t LineEnd(std::int64_t line) const;
  // Where the next line starts (the text length for the last line).
  std::int64_t LineNext(std::int64_t line) const;
  std::int64_t LineOf(std::int64_t pos) const { return lines_.LineOf(pos); }

  // The break that ends the first line; none in a text of one line.
  std::optional<LineBreak> FirstLineBreak() const;
  // The break a new line takes (Enter, a paste): the one the text already uses, its first one;
  // CR LF in a text without any.
  LineBreak NewLineBreak() const { return FirstLineBreak().value_or(LineBreak::CrLf); }
  // How many breaks of each kind the text holds. The first call after a whole text is set goes
  // through the line index once; edits keep the counts from then on.
  const LineBreakCounts& LineBreaks() const;

  // A caret can stand anywhere but between the CR and the LF of a pair; such a position moves
  // in front of the pair.
  std::int64_t CaretPosition(std::int64_t pos) const;
  Selection CaretSelection(Selection sel) const {
    return {CaretPosition(sel.anchor), CaretPosition(sel.caret)};
  }
  bool IsCrLfAt(std::int64_t pos) const {
    return pos >= 0 && pos + 1 < Size() && At(pos) == '\r' && At(pos + 1) == '\n';
  }

 private:
  void ClaimStorage() {
    if (!onStorageClaimed) return;
    // Forgotten before it runs: the listener may set a new one.
    const std::function<void()> claimed = std::exchange(onStorageClaimed, nullptr);
    claimed();
  }
  // Bytes from `oldSize` on came at the end with the lines `starts`: the index, the counts of
  // each kind of break and whoever follows the text are told.
  void Appended(std::int64_t oldSize, const std::vector<std::int64_t>& starts,
                const LineBreakCounts& breaks);
  void Apply(std::int64_t pos, std::string_view removed, std::string_view inserted);
  void Reindex(std::int64_t oldSize);

  GapBuffer bytes_;
  LineStarts lines_;
  EditHistory history_;
  std::uint64_t cleanState_ = 0;
  bool modifiedBeyondHistory_ = false;  // set by Assign and SetModified(true)
  std::uint64_t era_ = 0;               // counts Assign and SetModified(true), for Mark
  mutable std::optional<LineBreakCounts> lineBreaks_;  // none until asked for after a whole text
};

}  // namespace kestrove
