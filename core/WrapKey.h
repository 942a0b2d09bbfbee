#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/SealKey.h"
#include "core/Secret.h"

namespace kestrove {

// A SealKey encrypted under a password: all that is kept of the key while a document is locked.
struct WrappedKey {
  std::array<std::uint8_t, 32> salt{};
  std::array<std::uint8_t, 24> nonce{};
  std::array<std::uint8_t, SealKey::kSize + 16> box{};
};

// A key derived from a password with scrypt, slow on purpose (about half a second at the
// default work factor), so that guessing the password of a locked document costs as much. It
// lives in guarded memory and is wiped when it goes. Deriving it touches nothing else: it may
// run on any thread.
class WrapKey {
 public:
  // log2 of scrypt's N (r = 8, p = 1): 2^17 takes 128 MiB and about half a second.
  static constexpr int kDefaultWorkFactor = 17;

  // Nothing when scrypt could not run (not enough memory).
  static std::optional<WrapKey> Derive(const Secret& password,
                                       const std::array<std::uint8_t, 32>& salt,
                                       int workFactor = kDefaultWorkFactor);
  // A fresh random salt for the next wrap.
  static std::array<std::uint8_t, 32> NewSalt();

  ~WrapKey();
  WrapKey(WrapKey&& other) noexcept;
  WrapKey& operator=(WrapKey&& other) noexcept {
    std::swap(key_, other.key_);
    return *this;
  }
  WrapKey(const WrapKey&) = delete;
  WrapKey& operator=(const WrapKey&) = delete;

  // `key` encrypted under this one; `salt` is the one this key was derived with.
  WrappedKey Wrap(const SealKey& key, const std::array<std::uint8_t, 32>& salt) const;
  // The key `wrapped` holds; nothing when this key is not the one it was wrapped with (a wrong
  // password).
  std::optional<SealKey> Unwrap(const WrappedKey& wrapped) const;

 private:
  WrapKey();
  std::uint8_t* key_ = nullptr;  // sodium_malloc'd
};

}  // namespace kestrove
