#include "core/Secret.h"

#include <cstring>

namespace kestrove {

void WipeMemory(void* data, std::size_t size) {
  if (data && size) explicit_bzero(data, size);
}

void WipeBytes(Bytes& bytes) {
  // capacity() + 1 covers the terminating NUL the string keeps in its buffer.
  WipeMemory(bytes.data(), bytes.capacity() + 1);
  bytes.clear();
}

}  // namespace kestrove
