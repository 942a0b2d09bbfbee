#pragma once
// Texts the benchmarks load: Windows-1253 prose and the one-line image of its cipher.
#include <cstring>
#include <random>

#include "core/Bytes.h"
#include "core/Cipher.h"

namespace kestrove::bench {

constexpr size_t kMB = 1000 * 1000;

// Greek and Latin prose in Windows-1253, CR LF lines of about 80 characters.
inline Bytes Prose(size_t size) {
  const char* words[] = {"\xE1\xf0\xfc",
                         "\xea\xe1\xe9",
                         "\xf4\xef\xf5",
                         "\xe3\xe9\xe1",
                         "\xcf \xeb\xfc\xe3\xef\xf2",
                         "the",
                         "editor",
                         "file",
                         "text",
                         "\xe8\xdc\xeb\xe1\xf3\xf3\xe1",
                         "password",
                         "\xec\xe5",
                         "and",
                         "of"};
  std::mt19937 rng(7);
  Bytes out;
  out.reserve(size + 100);
  size_t line = 0;
  while (out.size() < size) {
    const char* w = words[rng() % std::size(words)];
    out += w;
    line += std::strlen(w);
    if (line > 75) {
      out += ".\r\n";
      line = 0;
    } else {
      out += ' ';
      ++line;
    }
  }
  out.resize(size);
  return out;
}

// What a ".encr" file shows before it is decrypted: the cipher of prose.
// The few CR LF pairs the cipher makes by chance are broken up, so the text is one line.
inline Bytes Cipher(size_t size) {
  Bytes out = AddKeyStream(Prose(size), "k\xE5y-17!");
  for (size_t i = 0; i + 1 < out.size(); ++i)
    if (out[i] == '\r' && out[i + 1] == '\n') out[i + 1] = 'n';
  return out;
}

}  // namespace kestrove::bench
