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
  int workFactor = 0;  // the one the wrapping key was derived with, for the unlock to do the same
  std::array<std::uint8_t, 32> salt{};
  std::array<std::uint8_t, 24> nonce{};
  std::array<std::uint8_t, SealKey::kSize + 16> box{};
};

// A key derived from a password with scrypt, slow on purpose, so that guessing the password of a
// locked document costs at least what guessing it from the file costs. It lives in guarded memory
// and is wiped when it goes. Deriving it touches nothing else: it may run on any thread.
class WrapKey {
 public:
  // log2 of scrypt's N (r = 8, p = 1), never less than an age file is written with: 2^18 takes
  // 256 MiB and about a second.
  static constexpr int kLeastWorkFactor = 18;

  // The memory scrypt takes at `workFactor`: 128 * r * N bytes.
  static constexpr std::uint64_t MemoryFor(int workFactor) {
    return std::uint64_t(128 * 8) << workFactor;
  }

  // Nothing when scrypt could not run (not enough memory).
  static std::optional<WrapKey> Derive(const Secret& password,
                                       const std::array<std::uint8_t, 32>& salt, int workFactor);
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

  // `key` encrypted under this one; `salt` and `workFactor` are the ones this key was derived
  // with.
  WrappedKey Wrap(const SealKey& key, const std::array<std::uint8_t, 32>& salt,
                  int workFactor) const;
  // The key `wrapped` holds; nothing when this key is not the one it was wrapped with (a wrong
  // password).
  std::optional<SealKey> Unwrap(const WrappedKey& wrapped) const;

 private:
  WrapKey();
  std::uint8_t* key_ = nullptr;  // sodium_malloc'd
};

}  // namespace kestrove
