// The ".encr" transforms on a 100 MB text, next to a plain memcpy of the same buffer in the same
// run. Each figure is the best of several rounds (the machine is shared).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "core/Cipher.h"

using namespace kestrove;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kSize = 100u * 1000u * 1000u;
constexpr int kRounds = 5;

template <typename F, typename Prepare>
double BestSeconds(F&& f, Prepare&& prepare) {
  double best = 1e9;
  for (int r = 0; r < kRounds; ++r) {
    prepare();
    const auto start = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

template <typename F>
double BestSeconds(F&& f) {
  return BestSeconds(f, [] {});
}

void Report(const char* what, double seconds, double memcpySeconds) {
  std::printf("%-46s %8.2f ms  %6.2f GB/s  %5.2f of memcpy\n", what, seconds * 1e3,
              kSize / seconds / 1e9, memcpySeconds / seconds);
}

}  // namespace

int main() {
  std::mt19937_64 rng(7);
  Bytes text(kSize, '\0');
  for (size_t i = 0; i + 8 <= kSize; i += 8) {
    const uint64_t v = rng();
    std::memcpy(&text[i], &v, 8);
  }
  Bytes target(kSize, '\0');  // touched once, so memcpy pays no page faults

  const double memcpyWarm = BestSeconds([&] { std::memcpy(target.data(), text.data(), kSize); });
  // What a transform that returns a new text must pay at least: a fresh buffer and one copy.
  const double copyFresh = BestSeconds([&] {
    Bytes copy = text;
    asm volatile("" : : "r"(copy.data()) : "memory");
  });

  Bytes encrypted, decrypted;
  for (const char* password : {"8052", "a longer password of 31 bytes.."}) {
    const Bytes key = password;
    const double encrypt = BestSeconds([&] { AddKeyStream(text, key, encrypted); });
    const double decrypt = BestSeconds([&] { SubtractKeyStream(text, key, decrypted); });
    // A first transform has no result buffer yet and pays for a fresh one.
    const double encryptFresh = BestSeconds([&] { AddKeyStream(text, key, encrypted); },
                                            [&] { Bytes().swap(encrypted); });
    const double decryptFresh = BestSeconds([&] { SubtractKeyStream(text, key, decrypted); },
                                            [&] { Bytes().swap(decrypted); });
    std::printf("password of %zu bytes\n", std::strlen(password));
    Report("  AddKeyStream (encrypt)", encrypt, memcpyWarm);
    Report("  SubtractKeyStream (decrypt)", decrypt, memcpyWarm);
    Report("  AddKeyStream, first call (new result buffer)", encryptFresh, memcpyWarm);
    Report("  SubtractKeyStream, first call (new result buffer)", decryptFresh, memcpyWarm);
  }
  std::printf("text of %zu bytes\n", kSize);
  Report("memcpy into a buffer already in use", memcpyWarm, memcpyWarm);
  Report("copy into a new string (allocate + memcpy)", copyFresh, memcpyWarm);
  std::printf("goal: AddKeyStream/SubtractKeyStream at least 0.50 of memcpy\n");
  return 0;
}
