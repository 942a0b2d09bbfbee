#include "textview/model/EditHistory.h"

#include <algorithm>
#include <chrono>
#include <string_view>

namespace kestrove {

namespace {

bool IsBlankOrBreak(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where typing `next` after `last` starts a step of its own: after a line break, and where a
// word starts after a blank.
bool EndsTypingStep(std::string_view last, std::string_view next) {
  if (last.empty() || next.empty()) return false;
  if (last.back() == '\n') return true;
  return IsBlankOrBreak(last.back()) && !IsBlankOrBreak(next.front());
}

}  // namespace

EditHistory::EditHistory()
    : clock_([] {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
      }) {}

void EditHistory::Clear() {
  backwards_ = false;
  steps_.clear();
  steps_.shrink_to_fit();
  ids_.clear();
  done_ = 0;
  open_ = false;
}

bool EditHistory::Join(const Edit& edit, std::int64_t now) const {
  if (!open_ || done_ == 0 || done_ != steps_.size() || edit.withPrevious) return false;
  if (now - lastTime_ >= kPauseMs) return false;
  const Edit& last = steps_.back();
  if (last.kind != edit.kind || edit.kind == Edit::Kind::Other) return false;
  const std::int64_t lastEnd = last.pos + std::int64_t(last.inserted.size());
  const bool erasing = edit.kind == Edit::Kind::Erasing && edit.inserted.empty() &&
                       last.inserted.empty();
  if (edit.kind == Edit::Kind::Typing)
    return edit.pos == lastEnd && !EndsTypingStep(last.inserted, edit.inserted);
  return erasing && (edit.pos + std::int64_t(edit.removed.size()) == last.pos ||  // Backspace
                     edit.pos == last.pos);                                        // Delete
}

void EditHistory::Merge(const Edit& edit) {
  Edit& last = steps_.back();
  if (edit.kind == Edit::Kind::Typing) {
    // Typed on at the end of the run (overwriting, it also removed what it typed over).
    last.removed += edit.removed;
    last.inserted += edit.inserted;
  } else if (edit.pos < last.pos) {
    // Backspace: what it erased goes in front; held backwards until the run ends.
    if (!backwards_) std::reverse(last.removed.begin(), last.removed.end());
    backwards_ = true;
    last.removed.append(edit.removed.rbegin(), edit.removed.rend());
    last.pos = edit.pos;
  } else {
    Straighten();
    last.removed += edit.removed;  // Delete
  }
  last.after = edit.after;
}

void EditHistory::Straighten() {
  if (!backwards_) return;
  Edit& last = steps_.back();
  std::reverse(last.removed.begin(), last.removed.end());
  backwards_ = false;
}

void EditHistory::Record(Edit edit) {
  const std::int64_t now = clock_();
  const bool join = Join(edit, now);
  lastTime_ = now;
  if (join) return Merge(edit);
  Straighten();
  steps_.resize(done_);  // what was undone cannot be redone after a new edit
  ids_.resize(done_);
  open_ = edit.kind != Edit::Kind::Other;
  steps_.push_back(std::move(edit));
  ids_.push_back(++lastId_);
  done_ = steps_.size();
}

void EditHistory::ForEachBuffer(const std::function<void(char*, size_t)>& visit) {
  for (Edit& step : steps_)
    for (WipedBytes* text : {&step.removed, &step.inserted}) visit(text->data(), text->capacity());
}

const Edit& EditHistory::TakeUndo() {
  CloseRun();
  return steps_[--done_];
}

const Edit& EditHistory::TakeRedo() {
  CloseRun();
  return steps_[done_++];
}

}  // namespace kestrove
