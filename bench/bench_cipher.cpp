// The ".encr" transforms on a 100 MB text, next to a plain memcpy of the same buffer in the same
// run. Each figure is the best of several rounds (the machine is shared).
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BestOf.h"
#include "core/Cipher.h"

using namespace kestrove;
using bench::BestSeconds;

int main() {
  constexpr size_t kSize = 100u * 1000u * 1000u;
  const Bytes text = bench::RandomBytes(kSize);
  const bench::AgainstMemcpy figures(text, 46);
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
    figures.Print("  AddKeyStream (encrypt)", encrypt);
    figures.Print("  SubtractKeyStream (decrypt)", decrypt);
    figures.Print("  AddKeyStream, first call (new result buffer)", encryptFresh);
    figures.Print("  SubtractKeyStream, first call (new result buffer)", decryptFresh);
  }
  std::printf("text of %zu bytes\n", kSize);
  figures.PrintMemcpy();
  figures.Print("copy into a new string (allocate + memcpy)", copyFresh);
  std::printf("goal: AddKeyStream/SubtractKeyStream at least 0.50 of memcpy\n");
  return 0;
}
