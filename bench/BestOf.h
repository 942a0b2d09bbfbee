#pragma once
// The timing of the benchmarks: the machine is shared, so each figure is the fastest of several
// rounds, and figures are compared with a memcpy of the same size measured in the same run.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>

#include "core/Bytes.h"

namespace kestrove::bench {

inline constexpr int kRounds = 5;

// The fastest of `rounds` runs of `work`, in seconds; `prepare` runs before each, untimed.
template <typename Work, typename Prepare>
double BestSeconds(Work&& work, Prepare&& prepare, int rounds = kRounds) {
  using Clock = std::chrono::steady_clock;
  double best = 1e9;
  for (int r = 0; r < rounds; ++r) {
    prepare();
    const auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

template <typename Work>
double BestSeconds(Work&& work, int rounds = kRounds) {
  return BestSeconds(work, [] {}, rounds);
}

// `size` bytes of every value, the same in every run.
inline Bytes RandomBytes(size_t size) {
  std::mt19937_64 rng(7);
  Bytes bytes(size, '\0');
  for (size_t i = 0; i + 8 <= size; i += 8) {
    const uint64_t v = rng();
    std::memcpy(&bytes[i], &v, 8);
  }
  return bytes;
}

// Figures next to those of a plain memcpy of the same buffer, measured when this is made: each
// line gives the time, the rate over the buffer's size and the share of memcpy's rate.
class AgainstMemcpy {
 public:
  // `width`: the column the figures start after.
  AgainstMemcpy(const Bytes& buffer, int width) : size_(buffer.size()), width_(width) {
    Bytes target(size_, '\0');  // touched once, so memcpy pays no page faults
    memcpySeconds_ = BestSeconds([&] { std::memcpy(target.data(), buffer.data(), size_); });
  }

  void Print(const char* what, double seconds) const {
    std::printf("%-*s %8.2f ms  %6.2f GB/s  %5.2f of memcpy\n", width_, what, seconds * 1e3,
                size_ / seconds / 1e9, memcpySeconds_ / seconds);
  }
  void PrintMemcpy() const { Print("memcpy into a buffer already in use", memcpySeconds_); }

 private:
  size_t size_;
  int width_;
  double memcpySeconds_ = 0;
};

}  // namespace kestrove::bench
