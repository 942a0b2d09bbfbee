#pragma once
// Shared by the fuzz targets: a check that stops the run (libFuzzer keeps the input that made it
// fail as a reproducer) and a reader that takes typed values off the front of an input.
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#define FUZZ_CHECK(condition)                                                             \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                       \
    }                                                                                     \
  } while (0)

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size)
      : data_(reinterpret_cast<const char*>(data)), size_(size) {}

  std::uint8_t Byte() {
    if (at_ >= size_) return 0;
    return std::uint8_t(data_[at_++]);
  }
  std::int16_t Int16() {
    const std::uint16_t lo = Byte(), hi = Byte();
    return std::int16_t(std::uint16_t(lo | (hi << 8)));
  }
  std::string Bytes(std::size_t count) {
    count = std::min(count, size_ - at_);
    std::string out(data_ + at_, count);
    at_ += count;
    return out;
  }
  std::string Rest() { return Bytes(size_ - at_); }

 private:
  const char* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};
