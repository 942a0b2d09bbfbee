// Figures for the search engine and the view's line index on a 100 MB text: the index next to a
// plain memchr pass over the same buffer, and FindNext with the only match at the far end of the
// text, both directions, with and without letter case. Prints figures; asserts nothing.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/BestOf.h"
#include "core/FindEngine.h"
#include "textview/model/LineStarts.h"

using namespace kestrove;
using bench::BestSeconds;

namespace {

// Latin and Greek (Windows-1253) prose of ~80-character CR LF lines.
// Words picked at random from `words`, in lines of about 80 bytes ended by `lineEnd`.
std::string MakeLines(const std::vector<std::string>& words, unsigned seed, const char* lineEnd,
                      size_t size) {
  std::mt19937 rng(seed);
  std::string out;
  out.reserve(size + 100);
  size_t lineLength = 0;
  while (out.size() < size) {
    const std::string& w = words[rng() % words.size()];
    out += w;
    lineLength += w.size();
    if (lineLength > 75) {
      out += lineEnd;
      lineLength = 0;
    } else {
      out += ' ';
      ++lineLength;
    }
  }
  return out;
}

std::string MakeProse(size_t size) {
  const std::vector<std::string> words = {
      "the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "Kestrove", "editor",
      "\xea\xe1\xeb\xe7\xec\xdd\xf1\xe1",  // καλημέρα
      "\xea\xfc\xf3\xec\xe5",              // κόσμε
      "\xd4\xef",                          // Το
      "\xe3\xf1\xe1\xec\xec\xde",          // γραμμή
      "\xeb\xdd\xe7\xe7",                  // λέξη
      "and", "search", "line", "text", "Find"};
  std::string out = MakeLines(words, 42, "\r\n", size);
  out.resize(size);
  return out;
}

// ASCII-heavy UTF-8 prose: mostly English words, some Greek, accented Latin, CJK and emoji, LF
// lines of about 80 bytes.
std::string MakeUtf8Prose(size_t size) {
  const std::vector<std::string> words = {
      "the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "Kestrove", "editor",
      "and", "search", "line", "text", "Find", "of", "a", "to", "in", "is", "that", "it",
      "\u03ba\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1",  // καλημέρα
      "caf\u00e9", "na\u00efve", "\u4e2d\u6587", "\U0001F600"};
  std::string out = MakeLines(words, 43, "\n", size);
  // Cut at a character boundary.
  size_t end = size;
  while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;
  out.resize(end);
  return out;
}

size_t MemchrCount(const std::string& text, char c) {
  size_t count = 0;
  const char* p = text.data();
  const char* end = p + text.size();
  while (const void* hit = std::memchr(p, c, size_t(end - p))) {
    ++count;
    p = static_cast<const char*>(hit) + 1;
  }
  return count;
}

// Down (`down` 1) or up, letter case compared (`matchCase` 1) or not.
FindSettings Settings(int down, int matchCase) {
  FindSettings settings;
  settings.direction = down ? SearchDirection::kDown : SearchDirection::kUp;
  settings.options.setFlag(SearchOption::kMatchCase, matchCase != 0);
  return settings;
}

}  // namespace

int main() {
  constexpr size_t kSize = 100u * 1000u * 1000u;
  const double mb = double(kSize) / 1e6;
  std::string text = MakeProse(kSize);

  // Line index.
  size_t lfCount = 0;
  const double memchrSeconds = BestSeconds([&] { lfCount = MemchrCount(text, '\n'); }, 5);
  LineStarts index;
  const double indexSeconds = BestSeconds([&] { index.Assign(text); }, 5);
  std::printf("text: %.0f MB prose, %lld lines (%zu LF)\n", mb, (long long)index.Count(), lfCount);
  std::printf("memchr pass (count LF)        %8.1f ms  %6.2f GB/s\n", memchrSeconds * 1e3,
              mb / 1e3 / memchrSeconds);
  std::printf("LineStarts::Assign            %8.1f ms  %6.2f GB/s  %.2fx memchr\n",
              indexSeconds * 1e3, mb / 1e3 / indexSeconds, indexSeconds / memchrSeconds);

  // A text of nothing but line breaks: the index's worst case (one entry per two bytes).
  {
    std::string breaks(kSize, '\n');
    for (size_t i = 0; i < kSize; i += 2) breaks[i] = '\r';
    const double s = BestSeconds([&] { index.Assign(breaks); }, 1);
    std::printf("LineStarts::Assign, CR LF only%8.1f ms  %6.2f GB/s  (%lld lines)\n", s * 1e3,
                mb / 1e3 / s, (long long)index.Count());
  }

  // FindNext with the only match at the far end in the direction of search.
  struct Needle {
    const char* label;
    std::string what;
  };
  const Needle needles[] = {
      {"word 'Sorrelwick'", "Sorrelwick"},
      {"phrase 'the end of the story'", "the end of the story"},
      {"Greek 'τέλος'", "\xf4\xdd\xeb\xef\xf2"},  // the same in Windows-1253
      {"two letters 'zq'", "zq"},
  };
  std::printf("\nFindNext over %.0f MB, match at the far end (best of 5)\n", mb);
  std::printf("%-32s %-6s %-10s %9s %9s\n", "search text", "dir", "case", "ms", "GB/s");
  for (const Needle& n : needles) {
    // Down: match in the last bytes; up: match in the first bytes.
    std::string down = text;
    std::memcpy(down.data() + kSize - n.what.size() - 3, n.what.data(), n.what.size());
    std::string up = text;
    std::memcpy(up.data() + 3, n.what.data(), n.what.size());
    for (int matchCase : {1, 0}) {
      for (int dir : {1, 0}) {
        const std::string& t = dir ? down : up;
        std::int64_t found = 0;
        const double s = BestSeconds(
            [&] {
              found = FindNext(t, dir ? 0 : std::int64_t(kSize), 0, n.what,
                               Settings(dir, matchCase));
            },
            5);
        const std::int64_t expected =
            dir ? std::int64_t(kSize - n.what.size() - 3) + 1 : 4;
        std::printf("%-32s %-6s %-10s %9.1f %9.2f%s\n", n.label, dir ? "down" : "up",
                    matchCase ? "match" : "any case", s * 1e3, mb / 1e3 / s,
                    found == expected ? "" : "  WRONG POSITION");
      }
    }
  }

  // The same over ASCII-heavy UTF-8 text, letters folded as Unicode folds them when case is
  // ignored.
  {
    const std::string utf8 = MakeUtf8Prose(kSize);
    const double umb = double(utf8.size()) / 1e6;
    const Needle utf8Needles[] = {
        {"word 'Sorrelwick'", "Sorrelwick"},
        {"phrase 'the end of the story'", "the end of the story"},
        {"Greek 'ΤΈΛΟΣ'", "\u03a4\u0388\u039b\u039f\u03a3"},
        {"accented 'Crème'", "Cr\u00e8me"},
    };
    std::printf("\nFindNext over %.0f MB of UTF-8 (ASCII-heavy), match at the far end (best of 5)\n",
                umb);
    std::printf("%-32s %-6s %-10s %9s %9s\n", "search text", "dir", "case", "ms", "GB/s");
    for (const Needle& n : utf8Needles) {
      // The match is written in another case where it can be: "τέλος", "crème", ...
      const std::string written = n.what == "Sorrelwick" ? "SORRELWICK"
                                  : n.what.rfind("Cr", 0) == 0 ? "CR\u00c8ME"
                                  : n.what.rfind("\u03a4", 0) == 0
                                      ? "\u03c4\u03ad\u03bb\u03bf\u03c2"
                                      : n.what;
      const size_t far = utf8.size() - written.size() - 3;
      std::string down = utf8;
      down.replace(far, written.size(), written);
      std::string up = utf8;
      up.replace(3, written.size(), written);
      for (int matchCase : {1, 0}) {
        for (int dir : {1, 0}) {
          const std::string& t = dir ? down : up;
          std::int64_t found = 0;
          const double sec = BestSeconds(
              [&] {
                found = FindNext(t, dir ? 0 : std::int64_t(t.size()), 0, n.what,
                                 FindSettings{dir ? SearchDirection::kDown : SearchDirection::kUp,
                                              matchCase ? SearchOptions(SearchOption::kMatchCase)
                                                        : SearchOptions()},
                                 TextEncoding::Utf8);
              },
              5);
          const std::int64_t expected = dir ? std::int64_t(far) + 1 : 4;
          const bool sameCase = written == n.what;
          const bool right = matchCase && !sameCase ? found != expected : found == expected;
          std::printf("%-32s %-6s %-10s %9.1f %9.2f%s\n", n.label, dir ? "down" : "up",
                      matchCase ? "match" : "any case", sec * 1e3, umb / 1e3 / sec,
                      right ? "" : "  WRONG POSITION");
        }
      }
    }
  }

  // Adversarial: every position looks like a candidate; must stay linear.
  {
    std::string as(kSize, 'a');
    const std::string what = std::string(30, 'a') + "b" + std::string(30, 'a');
    for (int dir : {1, 0}) {
      const double s = BestSeconds(
          [&] {
            FindNext(as, dir ? 0 : std::int64_t(kSize), 0, what, Settings(dir, true));
          },
          3);
      std::printf("%-32s %-6s %-10s %9.1f %9.2f\n", "aaaa... / a{30}ba{30} (none)",
                  dir ? "down" : "up", "match", s * 1e3, mb / 1e3 / s);
    }
  }
  return 0;
}
