// The age format on a 100 MB text: sealing and opening the payload (scrypt apart), the armor,
// and a whole decryption, next to a plain memcpy of the same buffer in the same run; then one
// scrypt at the default work factor on its own. Each figure is the best of several rounds (the
// machine is shared).
#include <sodium.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "core/AgeArmor.h"
#include "core/AgeFormat.h"
#include "core/AgeStream.h"

using namespace kestrove;
using Clock = std::chrono::steady_clock;

namespace {

constexpr size_t kSize = 100u * 1000u * 1000u;
constexpr int kRounds = 5;

template <typename F, typename Prepare>
double BestSeconds(F&& f, Prepare&& prepare, int rounds = kRounds) {
  double best = 1e9;
  for (int r = 0; r < rounds; ++r) {
    prepare();
    const auto start = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

template <typename F>
double BestSeconds(F&& f, int rounds = kRounds) {
  return BestSeconds(f, [] {}, rounds);
}

void Report(const char* what, double seconds, double memcpySeconds) {
  std::printf("%-52s %8.2f ms  %6.2f GB/s  %5.2f of memcpy\n", what, seconds * 1e3,
              kSize / seconds / 1e9, memcpySeconds / seconds);
}

Bytes RandomText() {
  std::mt19937_64 rng(7);
  Bytes text(kSize, '\0');
  for (size_t i = 0; i + 8 <= kSize; i += 8) {
    const uint64_t v = rng();
    std::memcpy(&text[i], &v, 8);
  }
  return text;
}

}  // namespace

int main() {
  const Bytes text = RandomText();
  Bytes target(kSize, '\0');  // touched once, so memcpy pays no page faults
  const double memcpyWarm = BestSeconds([&] { std::memcpy(target.data(), text.data(), kSize); });

  std::uint8_t key[AgeStream::kKeySize];
  randombytes_buf(key, sizeof key);
  Bytes sealed, opened;
  const double seal = BestSeconds([&] { AgeStream::Seal(key, text, sealed); },
                                  [&] { sealed.clear(); });  // buffer kept: no page faults
  const double sealFresh = BestSeconds([&] { AgeStream::Seal(key, text, sealed); },
                                       [&] { Bytes().swap(sealed); });
  const double open = BestSeconds([&] {
    if (!AgeStream::Open(key, sealed, opened)) std::abort();
  });
  const double openFresh = BestSeconds([&] { AgeStream::Open(key, sealed, opened); },
                                       [&] { Bytes().swap(opened); });
  if (opened != text) std::abort();

  Bytes armored = AgeArmor::Encode(sealed), dearmored;
  const double armor = BestSeconds([&] { armored = AgeArmor::Encode(sealed); });
  const double dearmor = BestSeconds([&] { AgeArmor::Decode(armored, dearmored); });

  // A whole file at the smallest work factor: header, MAC, payload and the result's buffer.
  const Secret password("a password");
  Bytes file;
  AgeFormat::Encrypt(text, password, false, file, 1);
  const double whole = BestSeconds([&] {
    AgeDecryption result = AgeFormat::Decrypt(file, password);
    if (result.status != AgeStatus::Ok) std::abort();
  });

  std::printf("payload of %zu bytes (scrypt apart)\n", kSize);
  Report("  seal (encrypt) into a buffer in use", seal, memcpyWarm);
  Report("  seal (encrypt) into a new buffer", sealFresh, memcpyWarm);
  Report("  open (decrypt and verify) into a buffer in use", open, memcpyWarm);
  Report("  open (decrypt and verify) into a new buffer", openFresh, memcpyWarm);
  Report("  armor (base64, 64-column lines)", armor, memcpyWarm);
  Report("  dearmor (strict, canonical)", dearmor, memcpyWarm);
  Report("  whole binary file, work factor 1, new result", whole, memcpyWarm);
  Report("memcpy into a buffer already in use", memcpyWarm, memcpyWarm);

  std::uint8_t out[32];
  const char salt[] = "age-encryption.org/v1/scrypt0123456789abcdef";
  const double scrypt = BestSeconds(
      [&] {
        if (crypto_pwhash_scryptsalsa208sha256_ll(
                reinterpret_cast<const std::uint8_t*>("a password"), 10,
                reinterpret_cast<const std::uint8_t*>(salt), sizeof salt - 1,
                std::uint64_t(1) << AgeFormat::kDefaultWorkFactor, 8, 1, out, sizeof out) != 0)
          std::abort();
      },
      3);
  std::printf("scrypt, N = 2^%d, r = 8, p = 1 (256 MiB):        %8.0f ms\n",
              AgeFormat::kDefaultWorkFactor, scrypt * 1e3);
  return 0;
}
