#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Bytes.h"

namespace kestrove {

// The payload of an age file after its 16-byte nonce: the text in 64 KiB chunks, each sealed
// with ChaCha20-Poly1305 under the payload key and a nonce of an 11-byte big-endian chunk
// counter and a last-chunk flag byte (the STREAM construction).
namespace AgeStream {

inline constexpr std::size_t kKeySize = 32;
inline constexpr std::size_t kChunkSize = 64 * 1024;
inline constexpr std::size_t kTagSize = 16;

// The sealed size of a plaintext: an empty text is one empty last chunk.
std::size_t SealedSize(std::size_t plaintextSize);

// Seals `plaintext` and appends the chunks to `out`, growing it once. A large payload is sealed
// on as many threads as the processor has (chunks are independent); the result is the same.
void Seal(const std::uint8_t* key, std::string_view plaintext, Bytes& out);

// Opens every chunk of `sealed` into `out` (replacing its contents, sized once; on several
// threads for a large payload). False, with
// `out` wiped and emptied, unless every chunk authenticates, the last one (and only it) carries
// the last-chunk flag, it is empty only when it is the only chunk, and nothing follows it.
bool Open(const std::uint8_t* key, std::string_view sealed, Bytes& out);

}  // namespace AgeStream
}  // namespace kestrove
