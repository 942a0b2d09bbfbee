/*
 * Ties the byte buffer, the line index and the undo history together. Every byte change goes
 * through Apply, which updates bytes and lines in that order and then notifies onChange. Replace
 * records the edit after applying it. Undo and Redo replay recorded edits through Apply without
 * recording them again.
 */
#include "forms/textview/TextDocument.h"

#include <algorithm>

namespace kestrove {

void TextDocument::Assign(std::string_view text) {
  const std::int64_t old = Size();
  bytes_.Assign(text);
  Reindex(old);
}

void TextDocument::Adopt(Bytes&& text) {
  const std::int64_t old = Size();
  bytes_.Adopt(std::move(text));
  Reindex(old);
}

void TextDocument::Reindex(std::int64_t oldSize) {
  // The line index is rebuilt from the new text, the history is cleared, and the change is
  // reported as covering the whole old size.
  lines_.Assign(bytes_.Contiguous());  // the gap is at the end after a whole text is set
  history_.Clear();
  modifiedBeyondHistory_ = true;
  if (onChange) onChange({0, oldSize, Size(), true});
}

void TextDocument::SwapContents(TextDocument& other) {
  const std::int64_t old = Size();
  std::swap(bytes_, other.bytes_);
  std::swap(lines_, other.lines_);
  std::swap(history_, other.history_);
  std::swap(cleanState_, other.cleanState_);
  std::swap(modifiedBeyondHistory_, other.modifiedBeyondHistory_);
  // The sizes are swapped before the report, so the new size is this document's new text.
  if (onChange) onChange({0, old, Size(), true});
}

void TextDocument::SetModified(bool modified) {
  modifiedBeyondHistory_ = modified;
  if (modified) return;
  // Typing on after this point starts a step of its own, so undo can come back to it.
  history_.CloseRun();
  // cleanState_ remembers the history state that matches the file, so IsModified turns false when
  // undo returns to it.
  cleanState_ = history_.State();
}

void TextDocument::Apply(std::int64_t pos, std::string_view removed, std::string_view inserted) {
  const std::int64_t n = std::int64_t(removed.size());
  bytes_.Replace(pos, n, inserted);
  lines_.Replace(pos, n, inserted);
  const bool breaks = removed.find('\n') != removed.npos || inserted.find('\n') != inserted.npos;
  if (onChange) onChange({pos, n, std::int64_t(inserted.size()), breaks});
}

void TextDocument::Replace(std::int64_t pos, std::int64_t removed, std::string_view inserted,
                           Edit::Kind kind, Selection before, Selection after,
                           bool withPrevious) {
  // The removed bytes are sliced before Apply changes the buffer; the history needs them to undo.
  Edit edit{kind, pos, bytes_.Slice(pos, pos + removed), Bytes(inserted), before, after};
  // Only a step that already exists can be joined, so the first step never carries withPrevious.
  edit.withPrevious = withPrevious && history_.CanUndo();
  Apply(pos, edit.removed, inserted);
  history_.Record(std::move(edit));
}

Selection TextDocument::Undo() {
  if (!history_.CanUndo()) return {};
  for (;;) {
    const Edit& e = history_.TakeUndo();
    // Applies the inverse: it removes what was inserted and puts back what was removed. It keeps
    // going back while steps were recorded with the one before them.
    Apply(e.pos, e.inserted, e.removed);
    if (!e.withPrevious) return e.before;
  }
}

Selection TextDocument::Redo() {
  if (!history_.CanRedo()) return {};
  Selection after;
  do {
    const Edit& e = history_.TakeRedo();
    Apply(e.pos, e.removed, e.inserted);
    after = e.after;
  } while (history_.CanRedo() && history_.NextRedo().withPrevious);
  return after;
}

std::int64_t TextDocument::LineNext(std::int64_t line) const {
  return line + 1 < LineCount() ? LineStart(line + 1) : Size();
}

std::int64_t TextDocument::LineEnd(std::int64_t line) const {
  if (line + 1 >= LineCount()) return Size();
  const std::int64_t lf = LineStart(line + 1) - 1;
  return lf > LineStart(line) && At(lf - 1) == '\r' ? lf - 1 : lf;
}

std::int64_t TextDocument::CaretPosition(std::int64_t pos) const {
  pos = std::clamp<std::int64_t>(pos, 0, Size());
  // In "ab\r\n", position 3 falls inside the pair; IsCrLfAt(2) is true, so the result is 2.
  return IsCrLfAt(pos - 1) ? pos - 1 : pos;
}

}  // namespace kestrove
