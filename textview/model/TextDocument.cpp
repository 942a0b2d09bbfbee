#include "textview/model/TextDocument.h"

#include <algorithm>

#include "core/Secret.h"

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
  lineBreaks_.reset();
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
  std::swap(lineBreaks_, other.lineBreaks_);
  std::swap(history_, other.history_);
  std::swap(cleanState_, other.cleanState_);
  std::swap(modifiedBeyondHistory_, other.modifiedBeyondHistory_);
  std::swap(era_, other.era_);
  if (onChange) onChange({0, old, Size(), true});
}

void TextDocument::DropLineIndex() {
  lines_.Clear();
  lineBreaks_.reset();
}

void TextDocument::RebuildLineIndex() {
  // The text in the two runs around the gap, read where it lies: moving the gap would copy a
  // large text's tail for nothing.
  const std::string_view first = bytes_.Run(0, Size());
  const auto firstSize = std::int64_t(first.size());
  lines_.Assign(first, bytes_.Run(firstSize, Size() - firstSize));
  lineBreaks_.reset();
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

void TextDocument::AppendLoaded(std::int64_t count, const std::vector<std::int64_t>& starts,
                                const LineBreakCounts& breaks) {
  const std::int64_t old = Size();
  bytes_.Extend(size_t(count));
  Appended(old, starts, breaks);
}

void TextDocument::AppendBytes(std::string_view bytes, const std::vector<std::int64_t>& starts,
                               const LineBreakCounts& breaks) {
  const std::int64_t old = Size();
  bytes_.Replace(old, 0, bytes);
  Appended(old, starts, breaks);
}

void TextDocument::Appended(std::int64_t oldSize, const std::vector<std::int64_t>& starts,
                            const LineBreakCounts& breaks) {
  const int before = oldSize > 0 ? At(oldSize - 1) : -1;
  // A CR that ended the text was a line break of its own; an LF right after it makes the two
  // one break, which ends where the LF does (FindStarts gave that start).
  const bool joinsPair = before == '\r' && oldSize < Size() && At(oldSize) == '\n';
  lines_.Append(Size(), starts, joinsPair);
  if (lineBreaks_) {
    // A CR that ended the text was counted a lone one; `breaks` counts it again, paired or not.
    const LineBreakCounts gone = BreaksAround({}, before, -1);
    lineBreaks_->crLf += breaks.crLf - gone.crLf;
    lineBreaks_->lf += breaks.lf - gone.lf;
    lineBreaks_->cr += breaks.cr - gone.cr;
  }
  if (onChange) onChange({oldSize, 0, Size() - oldSize, !starts.empty() || joinsPair});
}

void TextDocument::Apply(std::int64_t pos, std::string_view removed, std::string_view inserted) {
  ClaimStorage();
  if (onBeforeChange) onBeforeChange();
  const std::int64_t n = std::int64_t(removed.size());
  const std::int64_t lineCount = LineCount();
  bytes_.Replace(pos, n, inserted);
  const std::int64_t behind = pos + std::int64_t(inserted.size());
  const int before = pos > 0 ? At(pos - 1) : -1;
  const int after = behind < Size() ? At(behind) : -1;
  lines_.Replace(pos, n, inserted, before, after);
  if (lineBreaks_) {
    const LineBreakCounts gone = BreaksAround(removed, before, after);
    const LineBreakCounts come = BreaksAround(inserted, before, after);
    lineBreaks_->crLf += come.crLf - gone.crLf;
    lineBreaks_->lf += come.lf - gone.lf;
    lineBreaks_->cr += come.cr - gone.cr;
  }
  // Taking out the bytes between a CR and an LF joins two breaks without touching either.
  const auto hasBreak = [](std::string_view b) { return b.find_first_of("\r\n") != b.npos; };
  const bool breaks = hasBreak(removed) || hasBreak(inserted) || LineCount() != lineCount;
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

std::optional<Selection> TextDocument::ConvertLineBreaks(LineBreak to, Selection sel) {
  const std::string_view text = Contiguous();
  const auto wanted = std::int64_t(LineBreakBytes(to).size());
  std::int64_t first = -1, last = -1, anchorShift = 0, caretShift = 0;
  ForEachBreak(text, true, [&](std::int64_t end) {
    const bool pair = IsCrLfAt(end - 2);
    const LineBreak kind = pair ? LineBreak::CrLf : text[size_t(end - 1)] == '\n' ? LineBreak::Lf
                                                                                : LineBreak::Cr;
    if (kind == to) return;
    const std::int64_t length = pair ? 2 : 1;
    if (first < 0) first = end - length;
    last = end;
    // A selection end never lies inside a pair, so a break lies wholly before it or after it.
    if (end <= sel.anchor) anchorShift += wanted - length;
    if (end <= sel.caret) caretShift += wanted - length;
  });
  if (first < 0) return std::nullopt;
  Bytes converted = WithLineBreaks(text.substr(size_t(first), size_t(last - first)), to);
  const Selection after = Replace(first, last - first, converted, Edit::Kind::Other, sel,
                                  {sel.anchor + anchorShift, sel.caret + caretShift});
  WipeBytes(converted);  // perhaps a decrypted text
  return after;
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
  const std::int64_t next = LineStart(line + 1);
  return IsCrLfAt(next - 2) ? next - 2 : next - 1;
}

std::optional<LineBreak> TextDocument::FirstLineBreak() const {
  if (LineCount() < 2) return std::nullopt;
  const std::int64_t next = LineStart(1);
  if (At(next - 1) == '\r') return LineBreak::Cr;
  return IsCrLfAt(next - 2) ? LineBreak::CrLf : LineBreak::Lf;
}

const LineBreakCounts& TextDocument::LineBreaks() const {
  if (!lineBreaks_) {
    LineBreakCounts counts;
    for (std::int64_t line = 1; line < LineCount(); ++line) {
      const std::int64_t next = LineStart(line);
      counts.Add(At(next - 1) == '\r' ? LineBreak::Cr
                 : IsCrLfAt(next - 2) ? LineBreak::CrLf
                                      : LineBreak::Lf,
                 1);
    }
    lineBreaks_ = counts;
  }
  return *lineBreaks_;
}

std::int64_t TextDocument::CaretPosition(std::int64_t pos) const {
  pos = std::clamp<std::int64_t>(pos, 0, Size());
  return IsCrLfAt(pos - 1) ? pos - 1 : pos;
}

}  // namespace kestrove
