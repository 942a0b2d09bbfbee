#include "forms/commands/LockCommands.h"

#include <algorithm>
#include <new>

#include "textview/widget/TextView.h"

namespace kestrove {

LockCommands::LockCommands(EditorState& state, SearchTerms& terms, Platform& platform,
                           TextView& view)
    : state_(state), terms_(terms), view_(view), job_(platform) {}

bool LockCommands::CanLock() const {
  return !lock_.IsLocked() && DocumentLock::CanLock(state_.document);
}

int LockCommands::WorkFactor() const {
  if (lock_.KeyWrapped()) return lock_.WrappedWorkFactor();
  if (lock_.IsLocked()) return wrapWorkFactor_;
  return std::max(leastWorkFactor_, state_.document.KeyWorkFactor());
}

std::uint64_t LockCommands::MemoryNeeded() const { return WrapKey::MemoryFor(WorkFactor()); }

std::optional<WrapKey> LockCommands::Derive(const Secret& password, int workFactor,
                                            bool keepInput) {
  std::optional<WrapKey> key;
  const auto salt = lock_.Salt();
  const KeyDerivation derive = derive_;
  const auto job = [&] { key = derive(password, salt, workFactor); };
  if (keepInput) {
    if (job_.RunWhileEditing(job) != JobEnd::kDone) return std::nullopt;
  } else if (!job_.Run(job)) {
    return std::nullopt;
  }
  return key;
}

bool LockCommands::Seal() {
  if (!CanLock() || job_.Running()) return false;
  const int workFactor = WorkFactor();
  Secret password = DocumentLock::PasswordOf(state_.document);
  const TextView::Place place = view_.ExchangeDocument(lock_.Held(), {});
  // The view is what says whether the text differs from the file: the empty text it shows
  // meanwhile carries the mark of the text locked away, so that a close still asks.
  view_.SetModified(lock_.Held().IsModified());
  try {
    lock_.Seal(state_.document, {&terms_.findWhat, &terms_.replaceWith}, place);
  } catch (const std::bad_alloc&) {
    // Not even the key's few guarded bytes: nothing was taken yet but the text.
    view_.ExchangeDocument(lock_.Held(), place);
    return false;
  }
  wrapPassword_ = password;
  wrapWorkFactor_ = workFactor;
  return true;
}

bool LockCommands::ProtectKey() {
  if (!lock_.IsLocked() || lock_.KeyWrapped()) return lock_.KeyWrapped();
  // The text is sealed and out of reach by now: the user may type into the lock panel while the
  // key is derived (an Enter meanwhile waits for it), rather than have those keys dropped.
  const Secret password = wrapPassword_;
  const std::optional<WrapKey> key = Derive(password, wrapWorkFactor_, /*keepInput=*/true);
  if (!key || !lock_.IsLocked() || lock_.KeyWrapped()) return lock_.KeyWrapped();
  lock_.Wrap(*key, wrapWorkFactor_);
  wrapPassword_.Clear();
  return true;
}

DocumentLock::Opening LockCommands::Reopen() {
  const DocumentLock::Opening opened =
      lock_.Reopen(state_.document, {&terms_.findWhat, &terms_.replaceWith});
  if (opened == DocumentLock::Opening::kOpened) {
    wrapPassword_.Clear();
    GiveTextBack();
  }
  return opened;
}

LockCommands::Unlocking LockCommands::Unlock(const Secret& password) {
  if (!lock_.KeyWrapped() || job_.Running()) return Unlocking::kRefused;
  const std::optional<WrapKey> key = Derive(password, lock_.WrappedWorkFactor());
  // The job's wait let timers run: another way may have unlocked the document meanwhile.
  if (!lock_.KeyWrapped()) return Unlocking::kRefused;
  if (!key) return Unlocking::kNoMemory;
  switch (lock_.Unlock(*key, state_.document, {&terms_.findWhat, &terms_.replaceWith})) {
    case DocumentLock::Opening::kWrongKey: return Unlocking::kWrongPassword;
    case DocumentLock::Opening::kDamaged: return Unlocking::kDamaged;
    case DocumentLock::Opening::kOpened: break;
  }
  GiveTextBack();
  return Unlocking::kUnlocked;
}

void LockCommands::GiveTextBack() { view_.ExchangeDocument(lock_.Held(), lock_.Place()); }

}  // namespace kestrove
