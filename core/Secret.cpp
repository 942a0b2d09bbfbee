#include "core/Secret.h"

#include <sodium.h>

namespace kestrove {

void WipeMemory(void* data, std::size_t size) {
  if (data && size) sodium_memzero(data, size);
}

void WipeBytes(Bytes& bytes) {
  // capacity() + 1 covers the terminating NUL the string keeps in its buffer.
  WipeMemory(bytes.data(), bytes.capacity() + 1);
  bytes.clear();
}

bool WipeText(QString& text) {
  const bool wiped = text.isDetached();
  if (wiped) {
    // The whole allocation: chopped or removed characters may still lie before or after the
    // text's current characters.
    QString::DataPointer& d = text.data_ptr();
    char16_t* begin = d.data() - d.freeSpaceAtBegin();
    WipeMemory(begin, size_t(d.constAllocatedCapacity()) * sizeof(char16_t));
  }
  text.clear();
  return wiped;
}

}  // namespace kestrove

namespace kestrove {

bool WipeByteArray(QByteArray& bytes) {
  const bool wiped = bytes.isDetached();
  if (wiped) {
    QByteArray::DataPointer& d = bytes.data_ptr();
    char* begin = d.data() - d.freeSpaceAtBegin();
    WipeMemory(begin, size_t(d.constAllocatedCapacity()));
  }
  bytes.clear();
  return wiped;
}

}  // namespace kestrove
