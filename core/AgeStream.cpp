#include "core/AgeStream.h"

#include <sodium.h>

#include <algorithm>

#include "core/Secret.h"
#include "core/Sodium.h"

namespace kestrove::AgeStream {
namespace {

constexpr std::size_t kSealedChunkSize = kChunkSize + kTagSize;
using Nonce = unsigned char[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];

void MakeNonce(std::uint64_t counter, bool last, Nonce& nonce) {
  // 11 bytes of big-endian counter: the top three are zero for any file that fits in memory.
  nonce[0] = nonce[1] = nonce[2] = 0;
  for (int i = 10; i >= 3; --i, counter >>= 8) nonce[i] = static_cast<unsigned char>(counter);
  nonce[11] = last ? 1 : 0;
}

// How many chunks a sealed payload of `size` bytes holds and how much text they carry; false
// when no such payload exists (no chunk at all, a last chunk too short for its tag, or an empty
// last chunk after full ones).
bool Layout(std::size_t size, std::size_t& chunks, std::size_t& plaintextSize) {
  if (size < kTagSize) return false;
  chunks = (size + kSealedChunkSize - 1) / kSealedChunkSize;
  const std::size_t lastSealed = size - (chunks - 1) * kSealedChunkSize;
  if (lastSealed < kTagSize || (lastSealed == kTagSize && chunks > 1)) return false;
  plaintextSize = size - chunks * kTagSize;
  return true;
}

}  // namespace

std::size_t SealedSize(std::size_t plaintextSize) {
  const std::size_t chunks = plaintextSize == 0 ? 1 : (plaintextSize + kChunkSize - 1) / kChunkSize;
  return plaintextSize + chunks * kTagSize;
}

void Seal(const std::uint8_t* key, std::string_view plaintext, Bytes& out) {
  EnsureSodium();
  std::size_t at = out.size();
  out.resize(at + SealedSize(plaintext.size()));
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  const auto* src = reinterpret_cast<const unsigned char*>(plaintext.data());
  std::size_t done = 0;
  Nonce nonce;
  for (std::uint64_t counter = 0;; ++counter) {
    const std::size_t n = std::min(kChunkSize, plaintext.size() - done);
    const bool last = done + n == plaintext.size();
    MakeNonce(counter, last, nonce);
    crypto_aead_chacha20poly1305_ietf_encrypt_detached(dst + at, dst + at + n, nullptr, src + done,
                                                       n, nullptr, 0, nullptr, nonce, key);
    at += n + kTagSize;
    done += n;
    if (last) break;
  }
}

bool Open(const std::uint8_t* key, std::string_view sealed, Bytes& out) {
  EnsureSodium();
  std::size_t chunks = 0, plaintextSize = 0;
  if (!Layout(sealed.size(), chunks, plaintextSize)) {
    WipeBytes(out);
    return false;
  }
  out.resize(plaintextSize);
  auto* dst = reinterpret_cast<unsigned char*>(out.data());
  const auto* src = reinterpret_cast<const unsigned char*>(sealed.data());
  Nonce nonce;
  for (std::size_t i = 0; i < chunks; ++i) {
    const bool last = i + 1 == chunks;
    const std::size_t n = last ? plaintextSize - i * kChunkSize : kChunkSize;
    const unsigned char* chunk = src + i * kSealedChunkSize;
    MakeNonce(i, last, nonce);
    // Detached: libsodium checks the tag before it decrypts anything into `out`.
    if (crypto_aead_chacha20poly1305_ietf_decrypt_detached(dst + i * kChunkSize, nullptr, chunk, n,
                                                           chunk + n, nullptr, 0, nonce,
                                                           key) != 0) {
      WipeBytes(out);
      return false;
    }
  }
  return true;
}

}  // namespace kestrove::AgeStream
