#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "core/ProcessHardening.h"
#include "core/Secret.h"

namespace kestrove {

// An allocator whose storage is overwritten before it is given back, so that a container of a
// document's text leaves nothing of it in freed memory, however it grows or shrinks on the way.
// A large block is also kept out of core dumps.
template <class T>
class WipingAllocator {
 public:
  using value_type = T;

  WipingAllocator() = default;
  template <class U>
  WipingAllocator(const WipingAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    T* p = std::allocator<T>().allocate(n);
    // Smaller blocks share their pages with other objects; marking them would split the heap
    // into many mappings for little gain.
    if (n * sizeof(T) >= kLeastExcludedBlock) KeepOutOfDumps(p, n * sizeof(T));
    return p;
  }
  void deallocate(T* p, std::size_t n) noexcept {
    WipeMemory(p, n * sizeof(T));
    std::allocator<T>().deallocate(p, n);
  }

  template <class U>
  bool operator==(const WipingAllocator<U>&) const noexcept {
    return true;
  }

 private:
  static constexpr std::size_t kLeastExcludedBlock = 64 * 1024;
};

// Bytes that are wiped whenever their storage is released. A short text lives inside the object
// itself (the small-string buffer): keep such strings in storage that is wiped too, as the undo
// history keeps its steps in a vector with this allocator.
using WipedBytes = std::basic_string<char, std::char_traits<char>, WipingAllocator<char>>;

}  // namespace kestrove
