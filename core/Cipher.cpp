#include "core/Cipher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/Secret.h"

namespace kestrove {
namespace {

// The key repeated to a block whose length is a multiple of the key's, so the inner loop is a
// plain element-wise operation over two arrays, done 16 bytes at a time.
constexpr size_t kMinStreamBytes = 16 * 1024;

// Sixteen bytes that add and subtract lane by lane, modulo 256.
using Chunk = std::uint8_t __attribute__((vector_size(16)));

struct Add {
  template <typename T>
  T operator()(T t, T k) const { return T(t + k); }
};
struct Subtract {
  template <typename T>
  T operator()(T t, T k) const { return T(t - k); }
};

template <typename Op>
void Combine(const std::uint8_t* src, const std::uint8_t* keyStream, std::uint8_t* dst, size_t n,
             Op op) {
  size_t i = 0;
  for (; i + sizeof(Chunk) <= n; i += sizeof(Chunk)) {
    Chunk t, k;
    std::memcpy(&t, src + i, sizeof t);
    std::memcpy(&k, keyStream + i, sizeof k);
    const Chunk r = op(t, k);
    std::memcpy(dst + i, &r, sizeof r);
  }
  for (; i < n; ++i) dst[i] = op(src[i], keyStream[i]);
}

template <typename Op>
void Transform(const Bytes& text, const Bytes& key, Bytes& out, Op op) {
  if (key.empty()) {
    if (&out != &text) out.assign(text);
    return;
  }
  const size_t keyLen = key.size();
  // No longer than the text needs: a short text with a long stream would cost more to set up
  // than to transform.
  const size_t wanted = std::min(kMinStreamBytes, text.size());
  const size_t repeats = std::max<size_t>(1, (wanted + keyLen - 1) / keyLen);
  std::vector<std::uint8_t> stream(repeats * keyLen);
  for (size_t i = 0; i < stream.size(); ++i) stream[i] = std::uint8_t(key[i % keyLen]);

  out.resize(text.size());
  const auto* src = reinterpret_cast<const std::uint8_t*>(text.data());
  auto* dst = reinterpret_cast<std::uint8_t*>(out.data());
  const size_t block = stream.size();
  for (size_t done = 0; done < text.size(); done += block)
    Combine(src + done, stream.data(), dst + done, std::min(block, text.size() - done), op);
  // The stream is the key repeated: do not leave it in freed memory.
  WipeMemory(stream.data(), stream.size());
}

}  // namespace

void AddKeyStream(const Bytes& text, const Bytes& key, Bytes& out) {
  Transform(text, key, out, Add{});
}

void SubtractKeyStream(const Bytes& text, const Bytes& key, Bytes& out) {
  Transform(text, key, out, Subtract{});
}

Bytes AddKeyStream(const Bytes& text, const Bytes& key) {
  Bytes out;
  AddKeyStream(text, key, out);
  return out;
}

Bytes SubtractKeyStream(const Bytes& text, const Bytes& key) {
  Bytes out;
  SubtractKeyStream(text, key, out);
  return out;
}

}  // namespace kestrove
