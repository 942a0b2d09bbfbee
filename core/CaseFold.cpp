#include "core/CaseFold.h"

namespace kestrove::CaseFold {
namespace {

Table BuildLower() {
  Table t{};
  for (int b = 0; b < 256; ++b) t[size_t(b)] = (unsigned char)b;
  for (int b = 'A'; b <= 'Z'; ++b) t[size_t(b)] = (unsigned char)(b + 0x20);
  // Α..Ρ and Σ..Ϋ sit 0x20 below their small letters; 0xD2 is a hole in the code page.
  for (int b = 0xC1; b <= 0xD1; ++b) t[size_t(b)] = (unsigned char)(b + 0x20);
  for (int b = 0xD3; b <= 0xDB; ++b) t[size_t(b)] = (unsigned char)(b + 0x20);
  // The accented capitals are scattered.
  t[0xA2] = 0xDC;  // Ά ά
  t[0xB8] = 0xDD;  // Έ έ
  t[0xB9] = 0xDE;  // Ή ή
  t[0xBA] = 0xDF;  // Ί ί
  t[0xBC] = 0xFC;  // Ό ό
  t[0xBE] = 0xFD;  // Ύ ύ
  t[0xBF] = 0xFE;  // Ώ ώ
  t[0xF2] = 0xF3;  // ς σ
  return t;
}

}  // namespace

const Table& Lower() {
  static const Table table = BuildLower();
  return table;
}

Bytes FoldText(std::string_view text) {
  const Table& t = Lower();
  Bytes out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i) out[i] = char(t[(unsigned char)text[i]]);
  return out;
}

}  // namespace kestrove::CaseFold
