#pragma once
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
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
// were. Deriving the key (slow) is the caller's, on a worker thread (WrapKey::Derive with Salt()).
class DocumentLock {
 public:
  // Only an encrypted document with a password can be locked: a plain one never is.
  static bool CanLock(const Document& document);
  // The password a lock of `document` is wrapped with: the one its next save encrypts with.
  static Secret PasswordOf(const Document& document);

  bool IsLocked() const { return wrapped_.has_value(); }
  // The salt to derive the key for the next Lock, and, while locked, for Unlock.
  const std::array<std::uint8_t, 32>& Salt() const { return salt_; }

  // The text document a lock holds: the caller exchanges the view's with it before Lock and
  // after Unlock (TextView::ExchangeDocument).
  TextDocument& Held() { return held_; }
  // Where the view stood in the text when it was locked.
  const TextView::Place& Place() const { return place_; }

  // Seals Held(), the passwords of `document` and `texts` (the search text and the
  // replacement) under a fresh key wrapped by `key` (derived from the document's password with
  // Salt()). `place` is where the view stood. Unlock takes the same texts, in the same order.
  void Lock(const WrapKey& key, Document& document, const std::vector<QString*>& texts,
            const TextView::Place& place);
  // With the key derived from a typed password: false, still locked, when it is not the
  // document's; else everything sealed is back in place and a new salt is ready.
  bool Unlock(const WrapKey& key, Document& document, const std::vector<QString*>& texts);

 private:
  void SealText(const SealKey& key);
  bool OpenText(const SealKey& key);

  TextDocument held_;
  TextView::Place place_;
  std::array<std::uint8_t, 32> salt_ = WrapKey::NewSalt();
  std::optional<WrappedKey> wrapped_;
  std::vector<SealKey::Tag> textTags_;  // one per buffer of held_, in ForEachBuffer's order
  Bytes secrets_;  // the passwords, the search text and the replacement, sealed
  SealKey::Tag secretsTag_{};
};

}  // namespace kestrove
