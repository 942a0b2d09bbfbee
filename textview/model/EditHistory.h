#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Bytes.h"
#include "core/WipingAllocator.h"

namespace kestrove {

// A selection as the user made it: `anchor` stays, `caret` moves; equal when nothing is selected.
struct Selection {
  std::int64_t anchor = 0;
  std::int64_t caret = 0;
  std::int64_t Start() const { return anchor < caret ? anchor : caret; }
  std::int64_t End() const { return anchor < caret ? caret : anchor; }
  bool Empty() const { return anchor == caret; }
  bool operator==(const Selection&) const = default;
};

// One replacement of `removed` by `inserted` at `pos`, with the selections around it.
struct Edit {
  // Typed characters and runs of Backspace or Delete join the step before them; anything else
  // is a step of its own.
  enum class Kind { Typing, Erasing, Other };
  Kind kind = Kind::Other;
  std::int64_t pos = 0;
  // The text may be a decrypted one: what the steps held is wiped when they go.
  WipedBytes removed;
  WipedBytes inserted;
  Selection before;
  Selection after;
  // Taken back and applied again together with the step before it: the parts of one command
  // that changes two places (a dragged text leaves one and arrives at another).
  bool withPrevious = false;
};

// Undo and redo steps. A run of typing (or of erasing) is one step until something else
// happens: another kind of edit, a caret move, a command, or a pause of a second. Typing also
// closes its step after a line break and where a new word starts after a blank, so that undo
// takes back a word or a line at a time, as in other editors.
class EditHistory {
 public:
  // Milliseconds of a steady clock; the default is the system's, tests give their own.
  using Clock = std::function<std::int64_t()>;
  static constexpr std::int64_t kPauseMs = 1000;

  EditHistory();
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  void Clear();
  void Record(Edit edit);
  // Ends the current run, so the next edit starts a step of its own.
  void CloseRun() {
    Straighten();
    open_ = false;
  }

  // Names the text as the applied steps have made it: the same after undoing back to it, never
  // given again to another text (not even after Clear).
  std::uint64_t State() const { return done_ > 0 ? ids_[done_ - 1] : 0; }

  bool CanUndo() const { return done_ > 0; }
  bool CanRedo() const { return done_ < steps_.size(); }
  // The step to take back (or apply again); the history moves past it.
  const Edit& TakeUndo();
  const Edit& TakeRedo();
  // The step that TakeRedo would give; only while CanRedo.
  const Edit& NextRedo() const { return steps_[done_]; }

  // Every buffer holding text of a step (its whole capacity), for a lock that encrypts them
  // in place.
  void ForEachBuffer(const std::function<void(char*, size_t)>& visit);

 private:
  bool Join(const Edit& edit, std::int64_t now) const;
  void Merge(const Edit& edit);
  // Puts the removed bytes of the last step back in text order (see backwards_).
  void Straighten();

  // Wiped as it grows and goes: a short step's bytes live inside its Edit.
  std::vector<Edit, WipingAllocator<Edit>> steps_;
  std::vector<std::uint64_t> ids_;  // one per step, for State()
  std::uint64_t lastId_ = 0;
  size_t done_ = 0;  // steps_[0, done_) are applied
  bool open_ = false;
  Clock clock_;
  std::int64_t lastTime_ = 0;  // when the last edit was recorded
  // While a run of Backspace goes on, the last step holds its removed bytes last-erased-last, so
  // that each key appends instead of moving everything it erased before; they are put in text
  // order once, before anyone reads the step.
  bool backwards_ = false;
};

}  // namespace kestrove
