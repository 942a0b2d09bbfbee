/*
 * Derives a secretbox key from a password with scrypt into sodium-guarded memory, then uses it to
 * seal a SealKey under a fresh random nonce and to open one again. Only Derive builds a WrapKey,
 * through the private constructor, so each one holds its allocated key until moved from. Move
 * construction leaves the source null, which the destructor skips.
 */
#include "core/WrapKey.h"

#include <sodium.h>

#include <new>

#include "core/Sodium.h"

namespace kestrove {

static_assert(sizeof(WrappedKey::nonce) == crypto_secretbox_NONCEBYTES);
static_assert(sizeof(WrappedKey::box) == SealKey::kSize + crypto_secretbox_MACBYTES);
static_assert(SealKey::kSize == crypto_secretbox_KEYBYTES);

WrapKey::WrapKey() {
  EnsureSodium();
  key_ = static_cast<std::uint8_t*>(sodium_malloc(crypto_secretbox_KEYBYTES));
  if (!key_) throw std::bad_alloc();
}

WrapKey::~WrapKey() {
  if (key_) sodium_free(key_);
}

WrapKey::WrapKey(WrapKey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }

std::optional<WrapKey> WrapKey::Derive(const Secret& password,
                                       const std::array<std::uint8_t, 32>& salt, int workFactor) {
  WrapKey key;
  const Bytes& pw = password.bytes();
  // N is 2^workFactor with r = 8 and p = 1, as MemoryFor assumes: 18 gives N = 262144 and 256 MiB.
  // A nonzero result, such as from too little memory, yields nothing.
  if (crypto_pwhash_scryptsalsa208sha256_ll(
          reinterpret_cast<const std::uint8_t*>(pw.data()), pw.size(), salt.data(), salt.size(),
          std::uint64_t(1) << workFactor, 8, 1, key.key_, crypto_secretbox_KEYBYTES) != 0)
    return std::nullopt;
  return key;
}

std::array<std::uint8_t, 32> WrapKey::NewSalt() {
  EnsureSodium();
  std::array<std::uint8_t, 32> salt{};
  randombytes_buf(salt.data(), salt.size());
  return salt;
}

WrappedKey WrapKey::Wrap(const SealKey& key, const std::array<std::uint8_t, 32>& salt,
                         int workFactor) const {
  WrappedKey wrapped;
  wrapped.workFactor = workFactor;
  wrapped.salt = salt;
  randombytes_buf(wrapped.nonce.data(), wrapped.nonce.size());
  crypto_secretbox_easy(wrapped.box.data(), key.data(), SealKey::kSize, wrapped.nonce.data(),
                        key_);
  return wrapped;
}

std::optional<SealKey> WrapKey::Unwrap(const WrappedKey& wrapped) const {
  SealKey key;
  // A tag that does not match, as from a wrong password, fails the open and yields nothing.
  if (crypto_secretbox_open_easy(key.data(), wrapped.box.data(), wrapped.box.size(),
                                 wrapped.nonce.data(), key_) != 0)
    return std::nullopt;
  return key;
}

}  // namespace kestrove
