#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/Secret.h"

namespace kestrove {

// A fixed-size key or secret on the stack that is overwritten when it goes out of scope, on
// every path out of the function that holds it.
template <std::size_t N>
class WipedArray {
 public:
  WipedArray() { bytes_.fill(0); }
  WipedArray(const WipedArray&) = delete;
  WipedArray& operator=(const WipedArray&) = delete;
  ~WipedArray() { WipeMemory(bytes_.data(), N); }

  std::uint8_t* data() { return bytes_.data(); }
  const std::uint8_t* data() const { return bytes_.data(); }
  static constexpr std::size_t size() { return N; }

 private:
  std::array<std::uint8_t, N> bytes_;
};

}  // namespace kestrove
