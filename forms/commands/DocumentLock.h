#pragma once
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "core/Bytes.h"
#include "core/Document.h"
#include "core/SealKey.h"
#include "core/WrapKey.h"
#include "textview/model/TextDocument.h"
#include "textview/widget/TextView.h"

namespace kestrove {

// What a locked document keeps: its text, undo and redo history and changed mark (held here,
// taken from the view), its passwords and the search and replacement texts, all encrypted under
// a fresh random key; that key is kept only wrapped by a key derived from the document's
// password. The caret, selection and scroll are plain numbers and stay as they are. Unlocking
// with the right password gives everything back exactly; a wrong one changes nothing, as often
// as it is tried.
//
// The text is encrypted where it lies, buffer by buffer, so no copy of it is made; the passwords
// and those texts are moved into one buffer of their own, encrypted, and wiped where they
// were. The line index is not kept at all: its offsets would tell the number of lines and the
// length of each. It is wiped and built again from the text when the text comes back.
//
// A lock comes in two steps, so that nothing waits on scrypt to be sealed: Seal encrypts
// everything at once under the random key, which stays in guarded memory (out of swap and core
// dumps) until Wrap encrypts it under the key derived from the password and wipes it. Deriving
// that key (seconds) is the caller's, on a worker thread (WrapKey::Derive with Salt()). Where it
// cannot be had (scrypt found no memory), Reopen gives everything back with the key still held.
class DocumentLock {
 public:
  // How an attempt to give the document back ended.
  enum class Opening {
    kOpened,    // everything is back in place
    kWrongKey,  // not the document's password: still locked
    kDamaged,   // the sealed memory changed since it was sealed: still locked, nothing given back
  };

  // Only an encrypted document with a password can be locked: a plain one never is.
  static bool CanLock(const Document& document);
  // The password a lock of `document` is wrapped with: the one its next save encrypts with.
  static Secret PasswordOf(const Document& document);

  // Sealed, whether the key is wrapped yet or not.
  bool IsLocked() const { return sealKey_.has_value() || wrapped_.has_value(); }
  // Sealed and the key wrapped: only the password gives the document back now.
  bool KeyWrapped() const { return wrapped_.has_value(); }
  // The salt to derive the wrapping key with: for the next Wrap, and while locked, for Unlock.
  const std::array<std::uint8_t, 32>& Salt() const { return salt_; }
  // The work factor the key was wrapped at, for Unlock to derive with; 0 while not wrapped.
  int WrappedWorkFactor() const { return wrapped_ ? wrapped_->workFactor : 0; }

  // The text document a lock holds: the caller exchanges the view's with it before Seal and
  // after the document is given back (TextView::ExchangeDocument).
  TextDocument& Held() { return held_; }
  // Where the view stood in the text when it was locked.
  const TextView::Place& Place() const { return place_; }

  // Seals Held(), the passwords of `document` and `texts` (the search text and the
  // replacement) under a fresh key, which is held until Wrap. `place` is where the view stood.
  // Reopen and Unlock take the same texts, in the same order.
  void Seal(Document& document, const std::vector<QString*>& texts, const TextView::Place& place);
  // Encrypts the key of Seal under `key`, derived from the document's password with Salt() at
  // `workFactor`, and wipes it.
  void Wrap(const WrapKey& key, int workFactor);
  // A seal whose key could not be wrapped: everything back in place with the key it holds.
  Opening Reopen(Document& document, const std::vector<QString*>& texts);
  // With the key derived from a typed password (Salt(), WrappedWorkFactor()).
  Opening Unlock(const WrapKey& key, Document& document, const std::vector<QString*>& texts);

 private:
  // Every sealed buffer in the order of their numbers: the secrets first, then the text's.
  std::vector<std::pair<char*, std::size_t>> SealedBuffers();
  // Opens every buffer with `key`, none unless all of them are as they were sealed.
  Opening OpenWith(const SealKey& key, Document& document, const std::vector<QString*>& texts);

  TextDocument held_;
  TextView::Place place_;
  std::array<std::uint8_t, 32> salt_ = WrapKey::NewSalt();
  std::optional<SealKey> sealKey_;  // from Seal until Wrap
  std::optional<WrappedKey> wrapped_;
  std::vector<SealKey::Tag> tags_;  // one per buffer of SealedBuffers(), in its order
  Bytes secrets_;  // the passwords, the search text and the replacement, sealed
};

}  // namespace kestrove
