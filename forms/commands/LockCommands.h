#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/EditorState.h"
#include "core/SearchTerms.h"
#include "core/Secret.h"
#include "core/WrapKey.h"
#include "forms/commands/BackgroundJob.h"
#include "forms/commands/DocumentLock.h"
#include "platform/Platform.h"

namespace kestrove {

class TextView;

// Locking and unlocking the document of one main window. A lock takes the view's text into the
// lock and seals it at once (Seal), then derives the key that wraps the seal's key from the
// password on a worker thread (ProtectKey: the window keeps painting, the lock panel takes keys);
// an unlock
// derives it again from the typed password and gives the text back to the view with its caret,
// selection and scroll. The search and replacement texts are sealed with it: they may quote the
// text.
class LockCommands {
 public:
  // How an unlock ended.
  enum class Unlocking { kUnlocked, kWrongPassword, kDamaged, kNoMemory, kRefused };
  // scrypt, as WrapKey::Derive: nothing when it could not get its memory. Runs on a worker
  // thread.
  using KeyDerivation = std::function<std::optional<WrapKey>(
      const Secret& password, const std::array<std::uint8_t, 32>& salt, int workFactor)>;

  LockCommands(EditorState& state, SearchTerms& terms, Platform& platform, TextView& view);

  // An encrypted document with a password, not locked yet.
  bool CanLock() const;
  // Sealed, from Seal on (the key wrapped or not).
  bool IsLocked() const { return lock_.IsLocked(); }
  // Sealed and the key wrapped: only the password unlocks it.
  bool KeyWrapped() const { return lock_.KeyWrapped(); }

  // Takes the text from the view and seals it, with the passwords and the search texts, under a
  // fresh key held in guarded memory. False, nothing changed, when the document cannot be locked,
  // a job is under way or there is no memory even for the key.
  bool Seal();
  // Wraps the sealed key under one derived from the document's password (scrypt at WorkFactor(),
  // seconds) and wipes it. False, still sealed with the key held, when scrypt could not get its
  // memory: try again, or Reopen.
  bool ProtectKey();
  // A seal whose key was never wrapped gives everything back to the view; kDamaged (still
  // sealed) when its memory changed meanwhile.
  DocumentLock::Opening Reopen();
  // Unlocks with a typed password; anything but kUnlocked leaves the document locked.
  Unlocking Unlock(const Secret& password);

  // The work factor a lock of the document now open is wrapped at: never less than the one
  // guarding the password in its file, nor than WrapKey::kLeastWorkFactor, so that the memory
  // of a locked editor is no easier a target than the file itself.
  int WorkFactor() const;
  // The scrypt memory a lock or an unlock of the document takes, for the messages.
  std::uint64_t MemoryNeeded() const;

  // The least work factor; tests lower it to stay quick.
  void SetWorkFactor(int workFactor) { leastWorkFactor_ = workFactor; }
  // Tests stand in for scrypt (one that finds no memory).
  void SetKeyDerivation(KeyDerivation derive) { derive_ = std::move(derive); }
  bool Busy() const { return job_.Running(); }
  // The text while a lock holds it, sealed; tests look at it and damage it.
  TextDocument& HeldText() { return lock_.Held(); }

 private:
  // Nothing when the job could not run or scrypt could not get its memory.
  // `keepInput`: the window's input goes on meanwhile (the text is sealed); else it is dropped.
  std::optional<WrapKey> Derive(const Secret& password, int workFactor, bool keepInput = false);
  void GiveTextBack();

  EditorState& state_;
  SearchTerms& terms_;
  TextView& view_;
  BackgroundJob job_;
  DocumentLock lock_;
  int leastWorkFactor_ = WrapKey::kLeastWorkFactor;
  KeyDerivation derive_ = &WrapKey::Derive;
  // Between Seal and ProtectKey: the password the key is to be wrapped with, and at what cost.
  Secret wrapPassword_;
  int wrapWorkFactor_ = 0;
};

}  // namespace kestrove
