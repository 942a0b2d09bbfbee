#include "core/Cipher.h"

#include "core/Secret.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kestrove {
namespace {

// The key repeated to a block whose length is a multiple of the key's, so the inner loop is a
// plain element-wise add over two arrays that the compiler vectorises.
constexpr size_t kMinStreamBytes = 16 * 1024;

template <typename Op>
Bytes Transform(const Bytes& text, const Bytes& key, Op op) {
  if (key.empty()) return text;
  const size_t keyLen = key.size();
  const size_t repeats = std::max<size_t>(1, (kMinStreamBytes + keyLen - 1) / keyLen);
  std::vector<uint8_t> stream(repeats * keyLen);
  for (size_t i = 0; i < stream.size(); ++i) stream[i] = uint8_t(key[i % keyLen]);

  Bytes out(text.size(), '\0');
  const auto* src = reinterpret_cast<const uint8_t*>(text.data());
  auto* dst = reinterpret_cast<uint8_t*>(out.data());
  const uint8_t* ks = stream.data();
  const size_t block = stream.size();
  for (size_t done = 0; done < text.size(); done += block) {
    const size_t n = std::min(block, text.size() - done);
    const uint8_t* s = src + done;
    uint8_t* d = dst + done;
    for (size_t i = 0; i < n; ++i) d[i] = op(s[i], ks[i]);
  }
  // The stream is the key repeated: do not leave it in freed memory.
  WipeMemory(stream.data(), stream.size());
  return out;
}

}  // namespace

Bytes AddKeyStream(const Bytes& text, const Bytes& key) {
  return Transform(text, key, [](uint8_t t, uint8_t k) { return uint8_t(t + k); });
}

Bytes SubtractKeyStream(const Bytes& text, const Bytes& key) {
  return Transform(text, key, [](uint8_t t, uint8_t k) { return uint8_t(t - k); });
}

}  // namespace kestrove
