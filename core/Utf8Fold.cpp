/*
 * Folds case in UTF-8 text a character at a time without changing its byte length, so a folded
 * needle lines up byte for byte with the text it is compared against. Decode validates a sequence,
 * Fold maps it and Encode writes it back. FoldAt and FoldBefore step forwards and backwards over
 * text. EdgeBytes uses the lazily built Unfoldings table to list the edge byte of every case form.
 */
#include "core/Utf8Fold.h"

#include <QChar>
#include <algorithm>
#include <utility>

namespace kestrove::Utf8Fold {

namespace {

int Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// Continuation bytes fill from the end, six bits each, and what remains goes under the lead
// marker: U+03A3 gives CE A3.
int Encode(char32_t c, unsigned char out[4]) {
  const int n = Length(c);
  if (n == 1) {
    out[0] = (unsigned char)c;
    return 1;
  }
  static constexpr unsigned char kLead[5] = {0, 0, 0xC0, 0xE0, 0xF0};
  for (int k = n - 1; k > 0; --k) {
    out[k] = (unsigned char)(0x80 | (c & 0x3F));
    c >>= 6;
  }
  out[0] = (unsigned char)(kLead[n] | c);
  return n;
}

char32_t Fold(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 0x20 : c;
  const char32_t folded = QChar::toCaseFolded(c);
  // A folding of another byte length is refused, so each fold writes as many bytes as it reads and
  // no non-ASCII character folds into ASCII.
  return Length(folded) == Length(c) ? folded : c;
}

// Every character whose folding differs from it, by its folding: built once, on the first search
// that needs the forms of a character.
const std::vector<std::pair<char32_t, char32_t>>& Unfoldings() {
  static const std::vector<std::pair<char32_t, char32_t>> table = [] {
    std::vector<std::pair<char32_t, char32_t>> t;
    for (char32_t c = 0x80; c < 0x110000; ++c) {
      if (c >= 0xD800 && c < 0xE000) continue;
      const char32_t f = Fold(c);
      if (f != c) t.emplace_back(f, c);
    }
    // Sorted by folding, so all characters sharing one folding form a run that Forms reaches by
    // lower_bound.
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

// The characters that fold as `c` does, `c` included.
std::vector<char32_t> Forms(char32_t c) {
  const char32_t f = Fold(c);
  std::vector<char32_t> forms{f};
  if (f < 0x80) {
    if (f >= 'a' && f <= 'z') forms.push_back(f - 0x20);
    return forms;
  }
  const auto& t = Unfoldings();
  for (auto it = std::lower_bound(t.begin(), t.end(), std::pair<char32_t, char32_t>{f, 0});
       it != t.end() && it->first == f; ++it)
    forms.push_back(it->second);
  return forms;
}

// Expects a non-empty text. All forms fold alike and so share one length n. For σ, the forms σ, Σ
// and ς (CF 83, CE A3, CF 82) give first bytes CF, CE and last bytes 83, A3, 82.
std::vector<unsigned char> EdgeBytes(std::string_view text, bool last) {
  const auto* b = reinterpret_cast<const unsigned char*>(text.data());
  unsigned char bytes[4];
  char32_t c = 0;
  int n = 0;
  if (last) {
    // The last character: back over continuation bytes to its start.
    size_t start = text.size() - 1;
    while (start > 0 && text.size() - start < 4 && (b[start] & 0xC0) == 0x80) --start;
    n = Decode(b + start, text.size() - start, &c);
    if (n != int(text.size() - start)) return {b[text.size() - 1]};
  } else {
    n = Decode(b, text.size(), &c);
    if (n == 0) return {b[0]};
  }
  std::vector<unsigned char> out;
  for (const char32_t form : Forms(c)) {
    Encode(form, bytes);
    const unsigned char edge = bytes[last ? n - 1 : 0];
    if (std::find(out.begin(), out.end(), edge) == out.end()) out.push_back(edge);
  }
  return out;
}

}  // namespace

int Decode(const unsigned char* p, size_t avail, char32_t* c) {
  if (avail == 0) return 0;
  const unsigned char b = p[0];
  if (b < 0x80) {
    *c = b;
    return 1;
  }
  int n = 0;
  char32_t v = 0, min = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    n = 2, v = b & 0x1F, min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    n = 3, v = b & 0x0F, min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    n = 4, v = b & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (avail < size_t(n)) return 0;
  for (int k = 1; k < n; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    v = (v << 6) | (p[k] & 0x3F);
  }
  // Overlong forms (E0 80 80 is 0, below 0x800), values past U+10FFFF and surrogates give 0.
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v < 0xE000)) return 0;
  *c = v;
  return n;
}

// Undecodable bytes pass through one at a time, unchanged.
int FoldAt(const unsigned char* p, size_t avail, unsigned char out[4]) {
  if (p[0] < 0x80) {
    out[0] = p[0] >= 'A' && p[0] <= 'Z' ? p[0] + 0x20 : p[0];
    return 1;
  }
  char32_t c = 0;
  if (Decode(p, avail, &c) == 0) {
    out[0] = p[0];
    return 1;
  }
  return Encode(Fold(c), out);
}

int FoldBefore(const unsigned char* begin, const unsigned char* end, unsigned char out[4]) {
  // Backs over at most three continuation bytes. Unless they form exactly one character, only the
  // final byte is taken and the caller steps back by one.
  const unsigned char* start = end - 1;
  while (start > begin && end - start < 4 && (*start & 0xC0) == 0x80) --start;
  char32_t c = 0;
  if (Decode(start, size_t(end - start), &c) != int(end - start)) {
    out[0] = end[-1];
    return 1;
  }
  return Encode(Fold(c), out);
}

std::string FoldText(std::string_view text) {
  std::string out(text.size(), '\0');
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0;
  while (i < text.size()) {
    unsigned char bytes[4];
    const int n = FoldAt(p + i, text.size() - i, bytes);
    for (int k = 0; k < n; ++k) out[i + size_t(k)] = char(bytes[k]);
    i += size_t(n);
  }
  return out;
}

bool FoldsTo(const unsigned char* p, std::string_view folded) {
  const size_t m = folded.size();
  size_t i = 0;
  while (i < m) {
    unsigned char bytes[4];
    if (p[i] < 0x80) {
      const unsigned char lower = p[i] >= 'A' && p[i] <= 'Z' ? p[i] + 0x20 : p[i];
      if (lower != (unsigned char)folded[i]) return false;
      ++i;
      continue;
    }
    // avail is capped at the needle's remainder, so nothing past p + m is read, and a character
    // running past it compares as its raw lead byte.
    const int n = FoldAt(p + i, m - i, bytes);
    for (int k = 0; k < n; ++k)
      if (bytes[k] != (unsigned char)folded[i + size_t(k)]) return false;
    i += size_t(n);
  }
  return true;
}

std::vector<unsigned char> FirstBytes(std::string_view text) { return EdgeBytes(text, false); }
std::vector<unsigned char> LastBytes(std::string_view text) { return EdgeBytes(text, true); }

}  // namespace kestrove::Utf8Fold
