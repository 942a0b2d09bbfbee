#include <gtest/gtest.h>

#include <QChar>
#include <QList>
#include <QString>
#include <random>
#include <string>

#include "core/CaseFold.h"
#include "core/CodePage.h"
#include "core/FindEngine.h"
#include "core/JobProgress.h"
#include "core/ReplaceAll.h"

using namespace kestrove;

namespace {

constexpr FindSettings kDown{SearchDirection::kDown, SearchOption::kMatchCase};
constexpr FindSettings kUp{SearchDirection::kUp, SearchOption::kMatchCase};
constexpr FindSettings kDownAnyCase{SearchDirection::kDown, {}};
constexpr FindSettings kUpAnyCase{SearchDirection::kUp, {}};

Bytes Cp(const char16_t* text) { return CodePage::Encode(QStringView(text)); }

// The obvious walk of a search: down from the selection's end or up from where a match would
// end at its start, trying every start with `matchesAt`; 1-based, 0 for none.
template <typename MatchesAt>
std::int64_t ReferenceWalk(std::int64_t n, std::int64_t s, std::int64_t l, std::int64_t m,
                           SearchDirection direction, MatchesAt matchesAt) {
  if (m == 0) return 0;
  if (direction == SearchDirection::kDown) {
    for (std::int64_t i = s + l; i + m <= n; ++i)
      if (matchesAt(i)) return i + 1;
  } else {
    for (std::int64_t i = s - m; i >= 0; --i)
      if (matchesAt(i)) return i + 1;
  }
  return 0;
}

// The obvious search, to check the fast one against.
std::int64_t ReferenceFind(const std::string& text, std::int64_t s, std::int64_t l,
                           const std::string& what, const FindSettings& settings) {
  const auto m = std::int64_t(what.size());
  auto fold = [&](char c) {
    return settings.MatchCase() ? (unsigned char)c : CaseFold::Fold((unsigned char)c);
  };
  auto at = [&](std::int64_t i) {
    for (std::int64_t k = 0; k < m; ++k)
      if (fold(text[size_t(i + k)]) != fold(what[size_t(k)])) return false;
    return true;
  };
  return ReferenceWalk(std::int64_t(text.size()), s, l, m, settings.direction, at);
}

// The obvious Replace All: left to right, each occurrence replaced, the search going on after it.
std::string ReferenceReplaceAll(const std::string& text, const std::string& what,
                                const std::string& with, bool matchCase, std::int64_t* count) {
  auto fold = [&](char c) { return matchCase ? (unsigned char)c : CaseFold::Fold((unsigned char)c); };
  std::string out;
  *count = 0;
  size_t i = 0;
  while (i < text.size()) {
    bool match = !what.empty() && i + what.size() <= text.size();
    for (size_t k = 0; match && k < what.size(); ++k) match = fold(text[i + k]) == fold(what[k]);
    if (match) {
      out += with;
      i += what.size();
      ++*count;
    } else {
      out += text[i++];
    }
  }
  return out;
}

// ReplaceAll in steps of `step` bytes, put together as the window does: the text before the
// stretch, the stretch's replacement, the text after it.
std::string ReplaceInSteps(const std::string& text, const std::string& what, const std::string& with,
                           bool matchCase, size_t step, std::int64_t* count) {
  ReplaceAll job(text, what, with, matchCase);
  int steps = 0;
  while (!job.Step(step)) {
    EXPECT_LT(++steps, 1 << 20) << "no end";
    if (steps >= 1 << 20) break;
  }
  *count = job.Count();
  const auto from = size_t(job.SpanStart()), to = size_t(job.SpanEnd());
  return text.substr(0, from) + job.TakeReplacement() + text.substr(to);
}

struct Step {
  const char* what;
  std::int64_t selStart, selLength;
  FindSettings settings;
  std::int64_t expected;
};

}  // namespace

TEST(FindEngine, SuccessiveSearchesNeverOverlapTheSelection) {
  // Each row starts where the previous match left the selection.
  struct Case {
    const char* text;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"aaaa", {{"aa", 0, 0, kDown, 1}, {"aa", 0, 2, kDown, 3}, {"aa", 2, 2, kDown, 0}}},
      {"abcabc", {{"abc", 6, 0, kUp, 4}, {"abc", 3, 3, kUp, 1}, {"abc", 0, 3, kUp, 0}}},
      // A match may begin right after the selection.
      {"abab", {{"ab", 0, 2, kDown, 3}}},
  };
  for (const Case& c : cases) {
    for (const Step& s : c.steps) {
      SCOPED_TRACE(std::string(c.text) + " / " + s.what + " from " + std::to_string(s.selStart));
      EXPECT_EQ(FindNext(c.text, s.selStart, s.selLength, s.what, s.settings), s.expected);
    }
  }
}

TEST(FindEngine, EndsOfTheTextAndTheCaret) {
  const Step steps[] = {
      // Up from the very start finds nothing, though the text holds the search text.
      {"abc", 0, 0, kUp, 0},
      {"abc", 0, 3, kUp, 0},
      // Down from the end finds nothing: no wrap-around.
      {"abc", 6, 0, kDown, 0},
      // Up: the selection length plays no part; the occurrence must end at the start.
      {"abc", 3, 3, kUp, 1},
      {"abc", 2, 0, kUp, 0},
      {"abc", 5, 0, kUp, 1},
      // Down from the start finds the first occurrence itself.
      {"abc", 0, 0, kDown, 1},
      // Selections beyond the text are clamped, not read past.
      {"abc", 99, 5, kDown, 0},
      {"abc", 99, 0, kUp, 4},
      {"abc", -5, 0, kDown, 1},
      // An empty search finds nothing.
      {"", 3, 0, kDown, 0},
      {"", 3, 0, kUp, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.what) + " from " + std::to_string(s.selStart));
    EXPECT_EQ(FindNext("abcabc", s.selStart, s.selLength, s.what, s.settings), s.expected);
  }
  // Needle longer than the text, and an empty text.
  EXPECT_EQ(FindNext("ab", 0, 0, "abc", kDown), 0);
  EXPECT_EQ(FindNext("ab", 2, 0, "abc", kUp), 0);
  EXPECT_EQ(FindNext("", 0, 0, "a", kDown), 0);
}

TEST(FindEngine, UpFindsOnlyOccurrencesEndingBeforeTheCaret) {
  // Caret after "wor" (selection start 9): the only "world" runs past it.
  EXPECT_EQ(FindNext("hello world", 9, 0, "world", kUp), 0);
  EXPECT_EQ(FindNext("hello world", 11, 0, "world", kUp), 7);
  EXPECT_EQ(FindNext("hello world", 9, 0, "hello", kUp), 1);
}

TEST(FindEngine, BlanksInTheSearchTextCount) {
  EXPECT_EQ(FindNext("ax x", 0, 0, " x", kDown), 3);
  EXPECT_EQ(FindNext("xx", 0, 0, " x", kDown), 0);
  EXPECT_EQ(FindNext("a  b", 0, 0, "  ", kDown), 2);
  // Line breaks are two characters and are searched like any other.
  EXPECT_EQ(FindNext("ab\r\ncd", 0, 0, "b\r\nc", kDown), 2);
}

TEST(FindEngine, LetterCaseLatinAndGreek) {
  struct Case {
    const char16_t* text;
    const char16_t* what;
    std::int64_t anyCase;    // position found ignoring case
    std::int64_t matchCase;  // position found matching case
  };
  const Case cases[] = {
      {u"Hello", u"hello", 1, 0},
      {u"ΚΑΛΗ", u"καλη", 1, 0},
      {u"καλη", u"ΚΑΛΗ", 1, 0},
      // Accented capitals lower to their accented small letters; accents still count.
      {u"ΆΈΉΊΌΎΏΪΫ", u"άέήίόύώϊϋ", 1, 0},
      {u"καλή", u"ΚΑΛΗ", 0, 0},
      // Both sigmas are the small letter of Σ.
      {u"καλης", u"ΚΑΛΗΣ", 1, 0},
      {u"καλησ", u"ΚΑΛΗΣ", 1, 0},
      {u"καλης", u"καλησ", 1, 0},
      {u"σ", u"ς", 1, 0},
      {u"ΚΑΛΗΣ", u"καλης", 1, 0},
      // Letters without a capital in the code page stay as they are.
      {u"ΐΰµ", u"ΐΰµ", 1, 1},
      {u"x", u"X", 1, 0},
      {u"ά", u"α", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.text).toStdString() + " / " +
                 QString::fromUtf16(c.what).toStdString());
    const Bytes text = Cp(c.text), what = Cp(c.what);
    EXPECT_EQ(FindNext(text, 0, 0, what, kDownAnyCase), c.anyCase);
    EXPECT_EQ(FindNext(text, 0, 0, what, kDown), c.matchCase);
    EXPECT_EQ(FindNext(text, std::int64_t(text.size()), 0, what, kUpAnyCase), c.anyCase);
    EXPECT_EQ(FindNext(text, std::int64_t(text.size()), 0, what, kUp), c.matchCase);
  }
}

TEST(CaseFold, AgreesWithUnicodeLowerCaseExceptForTheFinalSigma) {
  const auto& table = CaseFold::Lower();
  int lowered = 0;
  for (int b = 0; b < 256; ++b) {
    const char16_t ch = CodePage::ToUnicode((unsigned char)b);
    const char16_t expected =
        ch == u'ς' ? u'σ' : char16_t(QChar(ch).toLower().unicode());
    ASSERT_TRUE(CodePage::Contains(expected)) << b;
    EXPECT_EQ(int(table[size_t(b)]), CodePage::FromUnicode(expected)) << "byte " << b;
    if (table[size_t(b)] != b) ++lowered;
  }
  // 26 Latin capitals, 24 Greek capitals less the hole, 7 accented, 2 with dialytika, ς.
  EXPECT_EQ(lowered, 26 + 24 + 7 + 2 + 1);
}

TEST(FindEngine, AgreesWithTheObviousSearchOnRandomTexts) {
  // Small alphabets make many near-matches; the Greek letters bring in the three sigmas.
  const std::string alphabet = "aAbB\r\n \xD3\xF3\xF2\xE1\xC1";
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    const size_t n = rng() % (round < 2000 ? 40 : 300);
    std::string text(n, 'a');
    const size_t letters = 2 + rng() % (alphabet.size() - 1);
    for (char& c : text) c = alphabet[rng() % letters];
    std::string what(1 + rng() % 5, 'a');
    for (char& c : what) c = alphabet[rng() % letters];
    if (rng() % 3 == 0 && n > 0) {  // often a piece of the text itself
      const size_t at = rng() % n;
      what = text.substr(at, 1 + rng() % std::min<size_t>(n - at, 30));
    }
    const std::int64_t s = n ? std::int64_t(rng() % (n + 1)) : 0;
    const std::int64_t l = std::int64_t(rng() % (n - size_t(s) + 1));
    for (const FindSettings& settings : {kDown, kUp, kDownAnyCase, kUpAnyCase}) {
      ASSERT_EQ(FindNext(text, s, l, what, settings), ReferenceFind(text, s, l, what, settings))
          << "text " << text << " what " << what << " s " << s << " l " << l << " dir "
          << (settings.direction == SearchDirection::kDown ? "down" : "up") << " case "
          << settings.MatchCase();
    }
  }
}

// The search a worker thread runs, a slice of start positions at a time, gives the answers of
// the search over the whole text, with occurrences across the slices' edges, in both directions,
// wrapping or not, in either encoding; and it counts every position it had to look at.
TEST(FindEngine, ASearchASliceAtATimeFindsWhatTheWholeSearchFinds) {
  const std::string alphabet = "aAbB\r\n \xCE\xA3\xCF\x83\xCF\x82";  // Σ σ ς in UTF-8 too
  std::mt19937 rng(11);
  for (int round = 0; round < 1500; ++round) {
    std::string text(rng() % 200, 'a');
    const size_t letters = 2 + rng() % (alphabet.size() - 1);
    for (char& c : text) c = alphabet[rng() % letters];
    const size_t n = text.size();
    std::string what = n > 0 && rng() % 2 ? text.substr(rng() % n, 1 + rng() % 6) : "aB";
    const auto s = std::int64_t(rng() % (n + 1));
    const auto l = std::int64_t(rng() % (n - size_t(s) + 1));
    const size_t slice = 1 + rng() % 9;
    const TextEncoding encoding = rng() % 2 ? TextEncoding::Utf8 : TextEncoding::Windows1253;
    for (FindSettings settings : {kDown, kUp, kDownAnyCase, kUpAnyCase}) {
      for (bool wrap : {false, true}) {
        settings.options.setFlag(SearchOption::kWrapAround, wrap);
        JobProgress progress;
        const std::int64_t whole = FindNext(text, s, l, what, settings, encoding);
        const std::optional<std::int64_t> sliced =
            FindNext(text, s, l, what, settings, encoding, progress, slice);
        ASSERT_EQ(sliced, std::optional<std::int64_t>(whole))
            << "text " << text << " what " << what << " s " << s << " l " << l << " slice "
            << slice << " wrap " << wrap;
        EXPECT_LE(progress.Done(), progress.Total());
        if (whole == 0) {
          EXPECT_EQ(progress.Done(), progress.Total());
        }
      }
    }
  }
  // Slices far longer than the needle, over the linear fallback.
  const std::string run = std::string(200000, 'a') + "b" + std::string(200000, 'a');
  const std::string what = std::string(40, 'a') + "b" + std::string(40, 'a');
  for (const FindSettings& settings : {kDown, kUp}) {
    JobProgress progress;
    const std::int64_t from = settings.direction == SearchDirection::kDown ? 0 : 400001;
    EXPECT_EQ(FindNext(run, from, 0, what, settings, TextEncoding::Windows1253, progress, 1000),
              std::optional<std::int64_t>(200000 - 40 + 1));
  }
}

// Asked to stop, the search stops with nothing; a search with nothing to look at has nothing to
// stop and says so (0).
TEST(FindEngine, ASearchAskedToStopEndsWithNothing) {
  JobProgress stopped;
  stopped.AskToStop();
  const FindSettings wrapDown{SearchDirection::kDown, SearchOption::kWrapAround};
  EXPECT_EQ(FindNext("abc abc", 0, 0, "abc", kDown, TextEncoding::Windows1253, stopped),
            std::nullopt);
  EXPECT_EQ(FindNext("abc abc", 7, 0, "abc", wrapDown, TextEncoding::Windows1253, stopped),
            std::nullopt);
  EXPECT_EQ(FindNext("abc abc", 7, 0, "abc", kDown, TextEncoding::Windows1253, stopped),
            std::optional<std::int64_t>(0));
  EXPECT_EQ(FindNext("ab", 0, 0, "abc", kDown, TextEncoding::Windows1253, stopped),
            std::optional<std::int64_t>(0));
}

TEST(FindEngine, LongRunsOfOneLetterStayCorrect) {
  // Every position is a candidate here, which sends the search to its linear fallback.
  const std::string text = std::string(200000, 'a');
  const std::string what = std::string(40, 'a') + "b" + std::string(40, 'a');
  const std::string withMatch = text + "b" + text;
  EXPECT_EQ(FindNext(text, 0, 0, what, kDown), 0);
  EXPECT_EQ(FindNext(text, 200000, 0, what, kUp), 0);
  EXPECT_EQ(FindNext(withMatch, 0, 0, what, kDown), 200000 - 40 + 1);
  EXPECT_EQ(FindNext(withMatch, 400001, 0, what, kUp), 200000 - 40 + 1);
  EXPECT_EQ(FindNext(withMatch, 0, 0, std::string(81, 'A'), kDownAnyCase), 1);
  EXPECT_EQ(FindNext(withMatch, 400001, 0, std::string(81, 'A'), kUpAnyCase), 400001 - 81 + 1);
}

TEST(FindEngine, WrapAroundGoesOnFromTheOtherEnd) {
  const std::string text = "abc xabc abc";
  struct Case {
    std::int64_t selStart, selLength;
    SearchDirection dir;
    bool wrap;
    std::int64_t expected;
  };
  constexpr SearchDirection kDownward = SearchDirection::kDown;
  constexpr SearchDirection kUpward = SearchDirection::kUp;
  const Case cases[] = {
      {10, 0, kDownward, false, 0},  // down past the last one: nothing without wrap-around
      {10, 0, kDownward, true, 1},   // with it, the first one
      {0, 0, kUpward, false, 0},     // up from the start
      {0, 0, kUpward, true, 10},     // up from the start wraps to the last one
      {9, 3, kDownward, true, 1},    // the last one selected: down finds the first
      {5, 0, kDownward, true, 6},    // something ahead: wrap-around changes nothing
  };
  for (const Case& c : cases) {
    FindSettings settings{c.dir, SearchOption::kMatchCase};
    settings.options.setFlag(SearchOption::kWrapAround, c.wrap);
    EXPECT_EQ(FindNext(text, c.selStart, c.selLength, "abc", settings), c.expected)
        << c.selStart << (c.dir == kDownward ? " down" : " up") << " wrap " << c.wrap;
  }
  // The only occurrence, selected, is found again; no occurrence at all stays not found.
  const FindSettings wrapDown{kDownward, SearchOption::kMatchCase | SearchOption::kWrapAround};
  const FindSettings wrapUp{kUpward, SearchOption::kMatchCase | SearchOption::kWrapAround};
  EXPECT_EQ(FindNext("xyz", 0, 3, "xyz", wrapDown), 1);
  EXPECT_EQ(FindNext("xyz", 0, 3, "xyz", wrapUp), 1);
  EXPECT_EQ(FindNext("xyz", 1, 0, "q", FindSettings{kDownward, SearchOption::kWrapAround}), 0);
}

TEST(ReplaceAll, AgreesWithTheObviousReplaceOverATableOfCases) {
  struct Case {
    const char16_t* text;
    const char16_t* what;
    const char16_t* with;
    bool matchCase;
    const char16_t* expected;
    std::int64_t count;
  };
  const Case cases[] = {
      {u"aaa", u"aa", u"b", true, u"ba", 1},               // overlapping: left to right
      {u"aaaa", u"aa", u"a", true, u"aa", 2},              // a replacement is not searched again
      {u"abab", u"ab", u"abab", true, u"abababab", 2},     // nor is a longer one
      {u"Hello hello HELLO", u"hello", u"x", true, u"Hello x HELLO", 1},
      {u"Hello hello HELLO", u"hello", u"x", false, u"x x x", 3},
      {u"ΚΑΛΗΣ καλησ καλης", u"καλησ", u"Ω", false, u"Ω Ω Ω", 3},  // the three sigmas
      {u"ΚΑΛΗΣ καλησ καλης", u"καλησ", u"Ω", true, u"ΚΑΛΗΣ Ω καλης", 1},
      {u"άλφα αλφα", u"αλφα", u"-", false, u"άλφα -", 1},  // accents are kept apart
      {u"one\r\ntwo\r\nthree", u"\r\n", u" ", true, u"one two three", 2},  // line breaks
      {u"a\r\nb\nc\r\n", u"\r\n", u"\n", true, u"a\nb\nc\n", 2},
      {u"x\r\n\r\ny", u"\n\r", u"", true, u"x\r\ny", 1},
      {u"nothing here", u"zzz", u"y", false, u"nothing here", 0},  // empty results
      {u"abc", u"abc", u"", true, u"", 1},                         // everything goes
      {u"", u"a", u"b", false, u"", 0},
      {u"abc", u"", u"x", false, u"abc", 0},                       // an empty search finds nothing
      {u"ab", u"abc", u"x", false, u"ab", 0},                      // longer than the text
  };
  for (const Case& c : cases) {
    const std::string text = Cp(c.text), what = Cp(c.what), with = Cp(c.with);
    std::int64_t refCount = 0;
    const std::string reference = ReferenceReplaceAll(text, what, with, c.matchCase, &refCount);
    ASSERT_EQ(reference, Cp(c.expected)) << "the reference itself, case " << QString::fromUtf16(c.text).toStdString();
    ASSERT_EQ(refCount, c.count);
    for (size_t step : {size_t(1), size_t(2), size_t(5), size_t(1) << 20}) {
      std::int64_t count = -1;
      EXPECT_EQ(ReplaceInSteps(text, what, with, c.matchCase, step, &count), reference)
          << QString::fromUtf16(c.text).toStdString() << " step " << step;
      EXPECT_EQ(count, c.count) << QString::fromUtf16(c.text).toStdString() << " step " << step;
    }
    const ReplacedText whole = ReplaceAllIn(text, what, with, c.matchCase);
    EXPECT_EQ(whole.text, reference);
    EXPECT_EQ(whole.count, c.count);
  }
}

TEST(ReplaceAll, TheChangedStretchRunsFromTheFirstOccurrenceToTheEndOfTheLast) {
  ReplaceAll job("..ab..ab..", "AB", "xyz", false);
  EXPECT_TRUE(job.Step(100));
  EXPECT_EQ(job.SpanStart(), 2);
  EXPECT_EQ(job.SpanEnd(), 8);
  EXPECT_EQ(job.TakeReplacement(), "xyz..xyz");
  EXPECT_DOUBLE_EQ(job.Progress(), 1.0);

  ReplaceAll none("abc", "q", "x", false);
  EXPECT_FALSE(none.Step(1));  // one byte of three gone through
  EXPECT_TRUE(none.Step(100));
  EXPECT_EQ(none.SpanStart(), none.SpanEnd());
  EXPECT_EQ(none.Count(), 0);
}

TEST(ReplaceAll, AgreesWithTheObviousReplaceOnRandomTexts) {
  const std::string alphabet = "aAbB\r\n \xD3\xF3\xF2";
  std::mt19937 rng(11);
  for (int round = 0; round < 2000; ++round) {
    std::string text(rng() % 120, 'a');
    const size_t letters = 2 + rng() % (alphabet.size() - 1);
    for (char& c : text) c = alphabet[rng() % letters];
    std::string what(1 + rng() % 4, 'a'), with(rng() % 4, 'b');
    for (char& c : what) c = alphabet[rng() % letters];
    const bool matchCase = rng() % 2;
    const size_t step = 1 + rng() % 16;
    std::int64_t refCount = 0, count = 0;
    const std::string reference = ReferenceReplaceAll(text, what, with, matchCase, &refCount);
    ASSERT_EQ(ReplaceInSteps(text, what, with, matchCase, step, &count), reference)
        << "text " << text << " what " << what << " step " << step;
    ASSERT_EQ(count, refCount);
  }
}

// ---- UTF-8 ---------------------------------------------------------------------------------

namespace {

constexpr auto kUtf8 = TextEncoding::Utf8;

std::string U8(const char* text) { return text; }

// The obvious UTF-8 search ignoring case: at every start, the bytes there must be valid UTF-8
// (decoded by Qt) and, character by character, equal to the search text's or with the same
// simple case folding, taking as many bytes.
bool SameIgnoringCase(const std::string& piece, const std::string& what) {
  const QString a = QString::fromUtf8(piece.data(), qsizetype(piece.size()));
  if (a.toUtf8() != QByteArray::fromStdString(piece)) return false;  // not valid UTF-8
  const QList<uint> x = a.toUcs4(), y = QString::fromUtf8(what.data(), qsizetype(what.size())).toUcs4();
  if (x.size() != y.size()) return false;
  const auto length = [](char32_t c) { return QString::fromUcs4(&c, 1).toUtf8().size(); };
  for (qsizetype i = 0; i < x.size(); ++i) {
    if (x[i] == y[i]) continue;
    const char32_t f = QChar::toCaseFolded(char32_t(x[i]));
    if (f != QChar::toCaseFolded(char32_t(y[i])) || length(f) != length(x[i]) ||
        length(x[i]) != length(y[i]))
      return false;
  }
  return true;
}

std::int64_t ReferenceFindUtf8(const std::string& text, std::int64_t s, std::int64_t l,
                               const std::string& what, const FindSettings& settings) {
  const auto m = std::int64_t(what.size());
  const auto at = [&](std::int64_t i) {
    const std::string piece = text.substr(size_t(i), size_t(m));
    return settings.MatchCase() ? piece == what : SameIgnoringCase(piece, what);
  };
  return ReferenceWalk(std::int64_t(text.size()), s, l, m, settings.direction, at);
}

}  // namespace

// Letter case in UTF-8 follows Unicode: the three sigmas are one letter, accents stay (ά is not
// α), Latin and other scripts fold too, a character beyond the BMP as well. A folding that would
// change a character's length in bytes is not made (the Kelvin sign is not k, ẞ is not ß), and
// ß is never "ss".
TEST(FindEngine, Utf8LetterCaseFollowsUnicode) {
  struct Case {
    const char* what;
    std::string text, find;
    std::int64_t anyCase, exact;  // 1-based position found down from the start; 0 none
  };
  const Case cases[] = {
      {"final sigma", U8("ΚΑΛΗΣ καλης"), U8("καλησ"), 1, 0},
      {"σ finds the ς at a word's end", U8("λέξεις"), U8("Σ"), 11, 0},
      {"accented capital", U8("αλφα Άλφα"), U8("άλφα"), 10, 0},
      {"accents are kept", U8("Άλφα"), U8("αλφα"), 0, 0},
      {"Latin with accents", U8("LE CAFÉ"), U8("café"), 4, 0},
      {"exact case", U8("Café café"), U8("café"), 1, 7},
      {"ß is not ss", U8("STRASSE"), U8("straße"), 0, 0},
      {"ß finds ß", U8("STRASSE straße"), U8("STRAßE"), 9, 0},
      {"capital ẞ changes length", U8("ẞ"), U8("ß"), 0, 0},
      {"Kelvin sign changes length", U8("\u212A"), U8("k"), 0, 0},
      {"beyond the BMP", U8("x\U00010400"), U8("\U00010428"), 2, 0},
      {"CJK and emoji as they are", U8("中文😀"), U8("😀"), 7, 7},
      {"past invalid bytes", std::string("\xE2\x82 \xCE") + U8("σ"), U8("Σ"), 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(FindNext(c.text, 0, 0, c.find, kDownAnyCase, kUtf8), c.anyCase);
    EXPECT_EQ(FindNext(c.text, 0, 0, c.find, kDown, kUtf8), c.exact);
    // Up from the end finds the same when there is one occurrence.
    const std::int64_t end = std::int64_t(c.text.size());
    EXPECT_EQ(FindNext(c.text, end, 0, c.find, kUpAnyCase, kUtf8) > 0, c.anyCase > 0);
    EXPECT_EQ(ReplaceAllIn(c.text, c.find, "#", false, kUtf8).count > 0, c.anyCase > 0);
  }
}

TEST(FindEngine, Utf8AgreesWithTheObviousSearchOnRandomTexts) {
  // Pieces with every length of character, case pairs and bytes that are not UTF-8.
  const std::vector<std::string> pieces = {
      "a", "A", "\xCF\x83", "\xCE\xA3", "\xCF\x82", "\xCE\xAC", "\xCE\x86", "\xCE\xB1",
      "\xC3\xA9", "\xC3\x89", "\xE4\xB8\xAD", "\xF0\x90\x90\x80", "\xF0\x90\x90\xA8", " ",
      "\xCE", "\x83", "\xE2\x84\xAA", "k"};
  std::mt19937 rng(23);
  for (int round = 0; round < 2000; ++round) {
    const size_t kinds = 2 + rng() % (pieces.size() - 1);
    const auto make = [&](size_t count) {
      std::string s;
      for (size_t i = 0; i < count; ++i) s += pieces[rng() % kinds];
      return s;
    };
    const std::string text = make(rng() % (round < 1500 ? 20 : 120));
    std::string what = make(1 + rng() % 4);
    if (rng() % 3 == 0 && !text.empty()) {
      const size_t at = rng() % text.size();
      what = text.substr(at, 1 + rng() % std::min<size_t>(text.size() - at, 12));
    }
    // A search text comes from the find box: always valid UTF-8.
    if (QString::fromUtf8(what.data(), qsizetype(what.size())).toUtf8() != QByteArray::fromStdString(what))
      continue;
    const auto n = std::int64_t(text.size());
    const std::int64_t s = n ? std::int64_t(rng() % size_t(n + 1)) : 0;
    const std::int64_t l = std::int64_t(rng() % size_t(n - s + 1));
    for (const FindSettings& settings : {kDown, kUp, kDownAnyCase, kUpAnyCase}) {
      ASSERT_EQ(FindNext(text, s, l, what, settings, kUtf8),
                ReferenceFindUtf8(text, s, l, what, settings))
          << "text " << text << " what " << what << " s " << s << " l " << l << " dir "
          << int(settings.direction) << " case " << settings.MatchCase();
    }
  }
}

TEST(FindEngine, Utf8LongRunsOfOneLetterStayCorrect) {
  // Every position is a candidate: the search goes over to its linear fallback, which must fold
  // the text as the fast path does.
  std::string run;
  for (int i = 0; i < 50000; ++i) run += "\xCE\x91";  // Α
  std::string what;
  for (int i = 0; i < 30; ++i) what += "\xCE\xB1";  // α
  const std::string withMatch = run + "\xCF\x82" + run;  // ς in the middle
  const std::string needle = what + "\xCE\xA3" + what;  // Σ in the middle
  EXPECT_EQ(FindNext(run, 0, 0, needle, kDownAnyCase, kUtf8), 0);
  EXPECT_EQ(FindNext(withMatch, 0, 0, needle, kDownAnyCase, kUtf8), 100000 - 60 + 1);
  EXPECT_EQ(FindNext(withMatch, std::int64_t(withMatch.size()), 0, needle, kUpAnyCase, kUtf8),
            100000 - 60 + 1);
  EXPECT_EQ(FindNext(withMatch, 0, 0, needle, kDown, kUtf8), 0);
}
