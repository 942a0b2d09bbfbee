/*
 * Keeps undo steps in order, with done_ counting the steps currently applied. Record adds a step
 * after dropping any undone ones, or folds it into the last step when it continues the same typing
 * or erasing run. TakeUndo and TakeRedo move done_ back and forth and close the run, so the next
 * edit starts a step of its own.
 */
#include "forms/textview/EditHistory.h"

namespace kestrove {

void EditHistory::Clear() {
  steps_.clear();
  steps_.shrink_to_fit();
  ids_.clear();
  done_ = 0;
  open_ = false;
}

bool EditHistory::Join(const Edit& edit) {
  // Only an open run with nothing undone can grow, and an edit tied to the previous step stays a
  // separate step.
  if (!open_ || done_ == 0 || done_ != steps_.size() || edit.withPrevious) return false;
  Edit& last = steps_.back();
  if (last.kind != edit.kind || edit.kind == Edit::Kind::Other) return false;
  const std::int64_t lastEnd = last.pos + std::int64_t(last.inserted.size());
  if (edit.kind == Edit::Kind::Typing && edit.pos == lastEnd) {
    // Typed on at the end of the run (overwriting, it also removed what it typed over).
    last.removed += edit.removed;
    last.inserted += edit.inserted;
  } else if (edit.kind == Edit::Kind::Erasing && edit.inserted.empty() && last.inserted.empty() &&
             edit.pos + std::int64_t(edit.removed.size()) == last.pos) {
    // Backspace example: the last step removed "c" at 5, and this one removes "b" at 4; 4 + 1 ==
    // 5, so the step becomes "bc" at 4.
    last.removed.insert(0, edit.removed);  // Backspace
    last.pos = edit.pos;
  } else if (edit.kind == Edit::Kind::Erasing && edit.inserted.empty() && last.inserted.empty() &&
             edit.pos == last.pos) {
    last.removed += edit.removed;  // Delete
  } else {
    return false;
  }
  last.after = edit.after;
  return true;
}

void EditHistory::Record(Edit edit) {
  if (Join(edit)) return;
  // ids_ runs in parallel with steps_ and is cut to the same length.
  steps_.resize(done_);  // what was undone cannot be redone after a new edit
  ids_.resize(done_);
  open_ = edit.kind != Edit::Kind::Other;
  steps_.push_back(std::move(edit));
  ids_.push_back(++lastId_);
  done_ = steps_.size();
}

void EditHistory::ForEachBuffer(const std::function<void(char*, size_t)>& visit) {
  for (Edit& step : steps_)
    for (Bytes* text : {&step.removed, &step.inserted}) visit(text->data(), text->capacity());
}

const Edit& EditHistory::TakeUndo() {
  // Caller checks CanUndo first; done_ must be above 0.
  open_ = false;
  return steps_[--done_];
}

const Edit& EditHistory::TakeRedo() {
  open_ = false;
  return steps_[done_++];
}

}  // namespace kestrove
