#pragma once
#include "core/EditorState.h"
#include "core/SearchTerms.h"
#include "core/Secret.h"
#include "core/WrapKey.h"
#include "forms/commands/BackgroundJob.h"
#include "forms/commands/DocumentLock.h"
#include "platform/Platform.h"

namespace kestrove {

class TextView;

// Locking and unlocking the document of one main window: the key is derived from the password on
// a worker thread (the window keeps painting, input waits), then the view's text is taken into
// the lock and sealed, or given back to the view with its caret, selection and scroll. The search
// and replacement texts are sealed with it: they may quote the text.
class LockCommands {
 public:
  LockCommands(EditorState& state, SearchTerms& terms, Platform& platform, TextView& view);

  // An encrypted document with a password, not locked yet.
  bool CanLock() const;
  bool IsLocked() const { return lock_.IsLocked(); }
  // False, nothing changed, when the document cannot be locked or a job is under way.
  bool Lock();
  // False, still locked, for a wrong password (or while a job is under way).
  bool Unlock(const Secret& password);

  // log2 of scrypt's N; tests lower it to stay quick.
  void SetWorkFactor(int workFactor) { workFactor_ = workFactor; }
  bool Busy() const { return job_.Running(); }

 private:
  std::optional<WrapKey> Derive(const Secret& password);

  EditorState& state_;
  SearchTerms& terms_;
  TextView& view_;
  BackgroundJob job_;
  DocumentLock lock_;
  int workFactor_ = WrapKey::kDefaultWorkFactor;
};

}  // namespace kestrove
