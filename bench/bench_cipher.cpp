// The ".encr" transforms on a 100 MB text, next to a plain memcpy of the same buffer in the same
// run. Each figure is the best of several rounds (the machine is shared).
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BestOf.h"
#include "core/EditorState.h"
#include "core/FileText.h"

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

  EditorState state;
  state.SetCurText(text);
  state.RawText = text;
  for (const char* password : {"8052", "a longer password of 31 bytes.."}) {
    state.EncrPass.Assign(password);
    state.DecrPass.Assign(password);
    const double encrypt = BestSeconds([&] { EncryptText(state); });
    const double decrypt = BestSeconds([&] { DecryptText(state); });
    // A first transform has no result buffer yet and pays for a fresh one.
    const double encryptFresh =
        BestSeconds([&] { EncryptText(state); }, [&] { Bytes().swap(state.EncrText); });
    const double decryptFresh =
        BestSeconds([&] { DecryptText(state); }, [&] { Bytes().swap(state.DecrText); });
    std::printf("password of %zu bytes\n", std::strlen(password));
    figures.Print("  EncryptText", encrypt);
    figures.Print("  DecryptText", decrypt);
    figures.Print("  EncryptText, first call (new result buffer)", encryptFresh);
    figures.Print("  DecryptText, first call (new result buffer)", decryptFresh);
  }
  std::printf("text of %zu bytes\n", kSize);
  figures.PrintMemcpy();
  figures.Print("copy into a new string (allocate + memcpy)", copyFresh);
  std::printf("goal: EncryptText/DecryptText at least 0.50 of memcpy\n");
  return 0;
}
