#include "core/AgeStream.h"

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "core/Secret.h"
#include "core/Sodium.h"

namespace kestrove::AgeStream {
namespace {

constexpr std::size_t kSealedChunkSize = kChunkSize + kTagSize;
// Below 1 MiB a chunk range, starting a thread costs more than it saves.
constexpr std::size_t kMinChunksPerThread = 16;
constexpr unsigned kMaxThreads = 8;
using Nonce = unsigned char[crypto_aead_chacha20poly1305_ietf_NPUBBYTES];

void MakeNonce(std::uint64_t counter, bool last, Nonce& nonce) {
  // 11 bytes of big-endian counter: the top three are zero for any file that fits in memory.
  nonce[0] = nonce[1] = nonce[2] = 0;
  for (int i = 10; i >= 3; --i, counter >>= 8) nonce[i] = static_cast<unsigned char>(counter);
  nonce[11] = last ? 1 : 0;
}

std::size_t ChunkCount(std::size_t plaintextSize) {
  return plaintextSize == 0 ? 1 : (plaintextSize + kChunkSize - 1) / kChunkSize;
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

// Chunks are sealed independently of each other: a large payload is split into contiguous
// ranges of chunks, one per processor, the calling thread taking the first. `work(first, end)`
// handles chunks [first, end). A thread that cannot be started leaves its range to the caller.
template <typename Work>
void ForEachChunkRange(std::size_t count, const Work& work) {
  const std::size_t cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
  const std::size_t parts = std::clamp<std::size_t>(count / kMinChunksPerThread, 1, cores);
  std::vector<std::thread> threads;
  for (std::size_t p = 1; p < parts; ++p) {
    const std::size_t first = count * p / parts, end = count * (p + 1) / parts;
    try {
      threads.emplace_back([&work, first, end] { work(first, end); });
    } catch (const std::system_error&) {
      work(first, end);
    }
  }
  work(0, count / parts);
  for (std::thread& t : threads) t.join();
}

}  // namespace

std::size_t SealedSize(std::size_t plaintextSize) {
  return plaintextSize + ChunkCount(plaintextSize) * kTagSize;
}

void Seal(const std::uint8_t* key, std::string_view plaintext, Bytes& out) {
  EnsureSodium();
  const std::size_t base = out.size(), chunks = ChunkCount(plaintext.size());
  out.resize(base + SealedSize(plaintext.size()));
  auto* dst = reinterpret_cast<unsigned char*>(out.data()) + base;
  const auto* src = reinterpret_cast<const unsigned char*>(plaintext.data());
  ForEachChunkRange(chunks, [&](std::size_t first, std::size_t end) {
    Nonce nonce;
    for (std::size_t i = first; i < end; ++i) {
      const std::size_t offset = i * kChunkSize;
      const std::size_t n = std::min(kChunkSize, plaintext.size() - offset);
      unsigned char* chunk = dst + i * kSealedChunkSize;
      MakeNonce(i, i + 1 == chunks, nonce);
      crypto_aead_chacha20poly1305_ietf_encrypt_detached(chunk, chunk + n, nullptr, src + offset,
                                                         n, nullptr, 0, nullptr, nonce, key);
    }
  });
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
  std::atomic<bool> failed = false;
  ForEachChunkRange(chunks, [&](std::size_t first, std::size_t end) {
    Nonce nonce;
    for (std::size_t i = first; i < end && !failed.load(std::memory_order_relaxed); ++i) {
      const bool last = i + 1 == chunks;
      const std::size_t n = last ? plaintextSize - i * kChunkSize : kChunkSize;
      const unsigned char* chunk = src + i * kSealedChunkSize;
      MakeNonce(i, last, nonce);
      // Detached: libsodium checks the tag before it decrypts anything into `out`.
      if (crypto_aead_chacha20poly1305_ietf_decrypt_detached(dst + i * kChunkSize, nullptr, chunk,
                                                             n, chunk + n, nullptr, 0, nonce,
                                                             key) != 0)
        failed = true;
    }
  });
  if (failed) WipeBytes(out);
  return !failed;
}

}  // namespace kestrove::AgeStream
