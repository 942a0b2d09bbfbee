/*
 * Holds one XChaCha20-Poly1305 key in libsodium's guarded memory and seals, checks or opens caller
 * buffers in place, each with a detached tag. The caller's 64-bit buffer index alone makes the
 * nonce, so each nonce is unique only while no index is sealed twice under one key. Moving hands
 * over the key pointer and leaves the source empty, which the destructor skips.
 */
#include "core/SealKey.h"

#include <sodium.h>

#include <new>

#include "core/Sodium.h"

namespace kestrove {

namespace {

static_assert(SealKey::kSize == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
static_assert(SealKey::kTagSize == crypto_aead_xchacha20poly1305_ietf_ABYTES);

using Nonce = std::array<std::uint8_t, crypto_aead_xchacha20poly1305_ietf_NPUBBYTES>;

// The key is used once per lock, so a buffer's number alone makes its nonce unique.
Nonce NonceFor(std::uint64_t index) {
  Nonce nonce{};
  // Little-endian: index 1 gives nonce bytes 01 00 00 and so on, and the last 16 of the 24 bytes
  // stay zero.
  for (std::size_t i = 0; i < 8; ++i) nonce[i] = std::uint8_t(index >> (8 * i));
  return nonce;
}

}  // namespace

SealKey::SealKey() {
  EnsureSodium();
  key_ = static_cast<std::uint8_t*>(sodium_malloc(kSize));
  // A failed allocation throws rather than leaving a null key.
  if (!key_) throw std::bad_alloc();
  crypto_aead_xchacha20poly1305_ietf_keygen(key_);
}

SealKey::~SealKey() {
  if (key_) sodium_free(key_);  // sodium_free overwrites the bytes first
}

SealKey::SealKey(SealKey&& other) noexcept : key_(other.key_) { other.key_ = nullptr; }

SealKey::Tag SealKey::Seal(void* data, std::size_t size, std::uint64_t index) const {
  const Nonce nonce = NonceFor(index);
  auto* bytes = static_cast<unsigned char*>(data);
  Tag tag{};
  // Encrypts in place, with the same buffer as source and destination and no associated data.
  crypto_aead_xchacha20poly1305_ietf_encrypt_detached(bytes, tag.data(), nullptr, bytes, size,
                                                      nullptr, 0, nullptr, nonce.data(), key_);
  return tag;
}

bool SealKey::Verify(const void* data, std::size_t size, std::uint64_t index,
                     const Tag& tag) const {
  const Nonce nonce = NonceFor(index);
  // Without a place for the plain bytes, libsodium checks the tag and decrypts nothing.
  return crypto_aead_xchacha20poly1305_ietf_decrypt_detached(
             nullptr, nullptr, static_cast<const unsigned char*>(data), size, tag.data(), nullptr,
             0, nonce.data(), key_) == 0;
}

bool SealKey::Open(void* data, std::size_t size, std::uint64_t index, const Tag& tag) const {
  const Nonce nonce = NonceFor(index);
  auto* bytes = static_cast<unsigned char*>(data);
  // Decrypts in place; false when the tag does not match these bytes and this index.
  return crypto_aead_xchacha20poly1305_ietf_decrypt_detached(bytes, nullptr, bytes, size,
                                                             tag.data(), nullptr, 0, nonce.data(),
                                                             key_) == 0;
}

}  // namespace kestrove
