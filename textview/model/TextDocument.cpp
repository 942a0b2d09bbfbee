#include "textview/model/TextDocument.h"

#include <algorithm>

namespace kestrove {

void TextDocument::Assign(std::string_view text) {
  ClaimStorage();
  if (onBeforeChange) onBeforeChange();
  const std::int64_t old = Size();
  bytes_.Assign(text);
  Reindex(old);
}

void TextDocument::Adopt(Bytes&& text) {
  ClaimStorage();
  if (onBeforeChange) onBeforeChange();
  const std::int64_t old = Size();
  bytes_.Adopt(std::move(text));
  Reindex(old);
}

void TextDocument::Reindex(std::int64_t oldSize) {
  lines_.Assign(bytes_.Contiguous());  // the gap is at the end after a whole text is set
  history_.Clear();
  modifiedBeyondHistory_ = true;
  ++era_;
  if (onChange) onChange({0, oldSize, Size(), true});
}

void TextDocument::SwapContents(TextDocument& other) {
  ClaimStorage();
  other.ClaimStorage();
  const std::int64_t old = Size();
  bytes_.Swap(other.bytes_);
  std::swap(lines_, other.lines_);
  std::swap(history_, other.history_);
  std::swap(cleanState_, other.cleanState_);
  std::swap(modifiedBeyondHistory_, other.modifiedBeyondHistory_);
  std::swap(era_, other.era_);
  if (onChange) onChange({0, old, Size(), true});
}

TextMark TextDocument::Mark() {
  // Typing on must not join the step the mark names.
  history_.CloseRun();
  return {era_, history_.State()};
}

void TextDocument::MarkSaved(const TextMark& mark) {
  // A text set anew since the mark is not the one written.
  if (mark.era != era_) return;
  modifiedBeyondHistory_ = false;
  cleanState_ = mark.state;
}

void TextDocument::SetModified(bool modified) {
  modifiedBeyondHistory_ = modified;
  if (modified) {
    ++era_;
    return;
  }
  // Typing on after this point starts a step of its own, so undo can come back to it.
  history_.CloseRun();
  cleanState_ = history_.State();
}

void TextDocument::AppendLoaded(std::int64_t count, const std::vector<std::int64_t>& starts) {
  const std::int64_t old = Size();
  bytes_.Extend(size_t(count));
  lines_.Append(Size(), starts);
  Told(old, !starts.empty());
}

void TextDocument::AppendBytes(std::string_view bytes, const std::vector<std::int64_t>& starts) {
  const std::int64_t old = Size();
  bytes_.Replace(old, 0, bytes);
  lines_.Append(Size(), starts);
  Told(old, !starts.empty());
}

void TextDocument::Told(std::int64_t oldSize, bool lineBreaks) {
  if (onChange) onChange({oldSize, 0, Size() - oldSize, lineBreaks});
}

void TextDocument::Apply(std::int64_t pos, std::string_view removed, std::string_view inserted) {
  ClaimStorage();
  if (onBeforeChange) onBeforeChange();
  const std::int64_t n = std::int64_t(removed.size());
  bytes_.Replace(pos, n, inserted);
  lines_.Replace(pos, n, inserted);
  const bool breaks = removed.find('\n') != removed.npos || inserted.find('\n') != inserted.npos;
  if (onChange) onChange({pos, n, std::int64_t(inserted.size()), breaks, removed});
}

Selection TextDocument::Replace(std::int64_t pos, std::int64_t removed,
                                std::string_view inserted, Edit::Kind kind, Selection before,
                                Selection after, bool withPrevious) {
  pos = std::clamp<std::int64_t>(pos, 0, Size());
  std::int64_t end = std::clamp<std::int64_t>(pos + removed, pos, Size());
  if (IsCrLfAt(pos - 1)) {
    // Inside a pair: an insertion goes in front of it, a removal takes its CR along.
    const bool insertion = end == pos;
    --pos;
    if (insertion) end = pos;
    after = {after.anchor - 1, after.caret - 1};
  }
  if (end > pos && IsCrLfAt(end - 1)) ++end;  // a removal ending after a CR takes its LF along
  Edit edit{kind, pos, {}, WipedBytes(inserted), before, after};
  edit.removed.reserve(size_t(end - pos));
  bytes_.CopyTo(pos, end, edit.removed);
  edit.withPrevious = withPrevious && history_.CanUndo();
  Apply(pos, edit.removed, inserted);
  edit.after = CaretSelection(after);
  const Selection result = edit.after;
  history_.Record(std::move(edit));
  return result;
}

Selection TextDocument::Undo() {
  if (!history_.CanUndo()) return {};
  for (;;) {
    const Edit& e = history_.TakeUndo();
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
  return IsCrLfAt(pos - 1) ? pos - 1 : pos;
}

}  // namespace kestrove
