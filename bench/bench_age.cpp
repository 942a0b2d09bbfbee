// The age format on a 100 MB text: sealing and opening the payload (scrypt apart), the armor,
// and a whole decryption, next to a plain memcpy of the same buffer in the same run; then one
// scrypt at the default work factor on its own. Each figure is the best of several rounds (the
// machine is shared).
#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BestOf.h"
#include "core/AgeArmor.h"
#include "core/AgeFormat.h"
#include "core/AgeStream.h"

using namespace kestrove;
using bench::BestSeconds;

namespace {

constexpr size_t kSize = 100u * 1000u * 1000u;

}  // namespace

int main() {
  const Bytes text = bench::RandomBytes(kSize);
  const bench::AgainstMemcpy figures(text, 52);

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
  figures.Print("  seal (encrypt) into a buffer in use", seal);
  figures.Print("  seal (encrypt) into a new buffer", sealFresh);
  figures.Print("  open (decrypt and verify) into a buffer in use", open);
  figures.Print("  open (decrypt and verify) into a new buffer", openFresh);
  figures.Print("  armor (base64, 64-column lines)", armor);
  figures.Print("  dearmor (strict, canonical)", dearmor);
  figures.Print("  whole binary file, work factor 1, new result", whole);
  figures.PrintMemcpy();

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
