// Characters and columns as the status bar counts them (CharacterWalk), against a plain
// reference: Qt's grapheme rules over the whole decoded text, a tab to its stop.
#include <gtest/gtest.h>

#include <QTextBoundaryFinder>
#include <random>

#include "core/CodePage.h"
#include "textview/model/TextDocument.h"
#include "textview/widget/CharacterWalk.h"
#include "textview/widget/Utf8Characters.h"

using namespace kestrove;

namespace {

struct Counted {
  std::int64_t characters = 0;
  std::int64_t column = 0;
  bool operator==(const Counted&) const = default;
};

void PrintTo(const Counted& c, std::ostream* out) {
  *out << c.characters << " characters, column " << c.column;
}

// The reference: every cluster Qt finds in the decoded bytes is a character and a column; a
// tab goes on to the next stop.
Counted Reference(std::string_view bytes, TextEncoding encoding) {
  Counted out;
  if (encoding != TextEncoding::Utf8) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\n' && i > 0 && bytes[i - 1] == '\r') continue;
      ++out.characters;
      out.column = bytes[i] == '\t' ? (out.column / 8 + 1) * 8 : out.column + 1;
    }
    return out;
  }
  const Utf8Characters::Decoded decoded = Utf8Characters::Decode(bytes, false);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, decoded.text);
  for (qsizetype at = 0; at < decoded.text.size();) {
    qsizetype next = finder.toNextBoundary();
    if (next <= at) next = decoded.text.size();  // no boundary found after a final prefix sign
    ++out.characters;
    const bool tab = next == at + 1 && decoded.text[at] == u'\t';
    out.column = tab ? (out.column / 8 + 1) * 8 : out.column + 1;
    at = next;
  }
  return out;
}

Counted Walked(const TextDocument& doc, TextEncoding encoding, std::int64_t from,
               std::int64_t to, std::int64_t step = 0) {
  CharacterWalk walk(doc, encoding, {from}, to);
  if (step == 0) {
    const CharacterWalk::Point end = CharacterWalk::Walk(doc, encoding, {from}, to);
    return {end.characters, end.column};
  }
  while (!walk.Step(step)) {
  }
  return {walk.At().characters, walk.At().column};
}

// A document whose buffer gap stands at `gapAt`, so that the text is read in two runs there
// (next to it between the CR and the LF of a pair, where an edit never goes).
void PutGapAt(TextDocument& doc, std::int64_t gapAt) {
  if (doc.IsCrLfAt(gapAt - 1)) --gapAt;
  doc.Replace(gapAt, 0, "#", Edit::Kind::Typing, {}, {});
  doc.Replace(gapAt, 1, "", Edit::Kind::Typing, {}, {});
}

}  // namespace

// The line of the report and its kind: Greek with tonos, a long dash, Latin with accents,
// precomposed or as a letter and a combining mark; emoji sequences, flags, Hangul built of
// jamo, Devanagari clusters; bytes that begin no UTF-8 sequence; CR LF; tabs after letters of
// two bytes; a prefix sign of Arabic numbers.
TEST(CharacterWalk, CountsClustersAsQtDoesInUtf8) {
  const char* texts[] = {
      "Καφές και **τσάι** — note. café, naïve",
      "ΣΊΣΥΦΟΣ",
      "cafe\u0301 nai\u0308ve e\u0301\u0302\u0303x",
      "family: 👨‍👩‍👧 thumbs: 👍🏽 flags: 🇬🇷🇫🇷🇩 keycap: 1\uFE0F\u20E3 ©\uFE0F",
      "\u1100\u1161\u11A8 한국어 \u1100\u1100\u1161",
      "नमस्ते क्षत्रिय",
      "ok \xC3 \xE2\x82 \xF0\x9F\x98 \xED\xA0\x80 end\xC3",
      "a\r\nb\rc\nd\r\n\r\n",
      "α\tβγ\t\tδ x\t",
      "\u0600\u0661\u0662 \u0600a",
      "\u0301 starts with a mark",
      "ใช่ ภาษาไทย",
  };
  for (const char* text : texts) {
    TextDocument doc;
    doc.Assign(text);
    EXPECT_EQ(Walked(doc, TextEncoding::Utf8, 0, doc.Size()),
              Reference(text, TextEncoding::Utf8))
        << text;
  }
  TextDocument doc;
  doc.Assign("Καφές και **τσάι** — note. café, naïve");
  EXPECT_EQ(Walked(doc, TextEncoding::Utf8, 0, doc.Size()), (Counted{38, 38}));
}

// Qt gives Indic and Thai clusters as syllables, but anything of another script in the same
// text (an emoji, a blank) a boundary at every UTF-16 unit: each run is counted on its own.
TEST(CharacterWalk, SyllableScriptsBesideOthersKeepEveryoneWhole) {
  struct Case {
    std::vector<const char*> runs;  // each counted alone by the reference
  };
  const Case cases[] = {
      {{"👍🏽", "क्षत्रिय", "👍🏽 ", "🇬🇷"}},
      {{"🇬🇷🇫🇷 ", "ใช่", "👨‍👩‍👧", "नमस्ते", "e\u0301"}},
      {{"x", "ক্ষ", " ", "ខ្មែរ", "©\uFE0F"}},
  };
  for (const Case& c : cases) {
    std::string text;
    Counted expected;
    for (const char* run : c.runs) {
      text += run;
      const Counted part = Reference(run, TextEncoding::Utf8);
      expected.characters += part.characters;
      expected.column += part.column;
    }
    TextDocument doc;
    doc.Assign(text);
    EXPECT_EQ(Walked(doc, TextEncoding::Utf8, 0, doc.Size()), expected) << text;
  }
}

// Every stretch of a mixed text, walked whole, in small steps and with the buffer's gap inside a
// sequence, gives the reference's count of that stretch: the steps stop only at boundaries and
// go on from them.
TEST(CharacterWalk, StepsAndTheBufferGapChangeNothing) {
  std::mt19937 rng(11);
  const char* pieces[] = {"a",      " ",   "\t",   "é",   "e\u0301", "Ω",           "👨‍👩‍👧",
                          "🇬🇷",     "한",  "\u1100\u1161", "\u1100\u1161\u11A8", "\r\n", "\n",
                          "\xC3",   "—",   "\u0600", "\u200D", "\uFE0F"};
  std::string text;
  for (int i = 0; i < 400; ++i) text += pieces[rng() % std::size(pieces)];
  std::vector<std::int64_t> starts;  // where characters start, so stretches begin at one
  for (std::int64_t at = 0; at < std::int64_t(text.size());) {
    starts.push_back(at);
    const Utf8Characters::Decoded d = Utf8Characters::Decode(text.substr(size_t(at)), false);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, d.text);
    const qsizetype next = finder.toNextBoundary();
    at += d.offsets[size_t(next > 0 ? next : d.text.size())];
  }
  TextDocument doc;
  doc.Assign(text);
  for (int trial = 0; trial < 200; ++trial) {
    const std::int64_t from = starts[rng() % starts.size()];
    const std::int64_t to = from + std::int64_t(rng() % (text.size() - size_t(from) + 1));
    // A stretch may end inside a cluster (a program's selection can): its part counts as one.
    const Counted expected = Reference(
        std::string_view(text).substr(size_t(from), size_t(to - from)), TextEncoding::Utf8);
    PutGapAt(doc, from + std::int64_t(rng() % std::uint64_t(to - from + 1)));
    ASSERT_EQ(doc.Slice(0, doc.Size()), text);
    ASSERT_EQ(Walked(doc, TextEncoding::Utf8, from, to), expected) << from << ".." << to;
    ASSERT_EQ(Walked(doc, TextEncoding::Utf8, from, to, 1 + rng() % 16), expected)
        << from << ".." << to;
  }
}

// In Windows-1253 a byte is a character: 38 for the line of the report, a CR LF pair one; the
// quick count from the line breaks agrees with the walk wherever it answers.
TEST(CharacterWalk, CodePageCountsBytesAndPairsQuickly) {
  const Bytes greek = CodePage::Encode(u"Καφές και **τσάι** — note. καφές");
  struct Case {
    const char* what;
    Bytes text;
  };
  const Case cases[] = {
      {"Greek", greek},
      {"CR LF only", "one\r\ntwo\r\n\r\nthree\tx\r\n"},
      {"LF only", "one\ntwo\n\nthree\n"},
      {"mixed", "one\r\ntwo\nthree\rfour\r\n"},
      {"no breaks", "\t\tab\tc"},
  };
  for (const Case& c : cases) {
    TextDocument doc;
    doc.Assign(c.text);
    const std::int64_t size = doc.Size();
    for (std::int64_t from = 0; from <= size; ++from) {
      for (std::int64_t to = from; to <= size; ++to) {
        if (doc.IsCrLfAt(from - 1) || doc.IsCrLfAt(to - 1)) continue;  // no caret stands there
        const Counted expected =
            Reference(std::string_view(c.text).substr(size_t(from), size_t(to - from)),
                      TextEncoding::Windows1253);
        ASSERT_EQ(Walked(doc, TextEncoding::Windows1253, from, to, 1 + (to % 3)), expected)
            << c.what << ' ' << from << ".." << to;
        const std::optional<std::int64_t> quick =
            CharacterWalk::QuickCount(doc, TextEncoding::Windows1253, from, to);
        if (quick) {
          ASSERT_EQ(*quick, expected.characters) << c.what << ' ' << from << ".." << to;
        }
        ASSERT_EQ(quick.has_value(), std::string_view(c.what) != "mixed") << c.what;
      }
    }
  }
  TextDocument doc;
  doc.Assign(greek);
  EXPECT_EQ(Walked(doc, TextEncoding::Windows1253, 0, doc.Size()), (Counted{32, 32}));
}

// A boundary is clear only where counts on its two sides add up whatever surrounds it: not
// between a letter and its mark, inside a sequence, between CR and LF, or in an emoji sequence.
TEST(CharacterWalk, ClearBoundariesAreThoseCountsAddUpAt) {
  TextDocument doc;
  const std::string text = "ae\u0301 \r\nΩ👍🏽x";
  doc.Assign(text);
  for (std::int64_t pos = 0; pos <= doc.Size(); ++pos) {
    if (!CharacterWalk::ClearBoundary(doc, TextEncoding::Utf8, pos)) continue;
    const std::int64_t whole = Walked(doc, TextEncoding::Utf8, 0, doc.Size()).characters;
    EXPECT_EQ(Walked(doc, TextEncoding::Utf8, 0, pos).characters +
                  Walked(doc, TextEncoding::Utf8, pos, doc.Size()).characters,
              whole)
        << pos;
  }
  const auto clear = [&](std::int64_t pos) {
    return CharacterWalk::ClearBoundary(doc, TextEncoding::Utf8, pos);
  };
  EXPECT_TRUE(clear(1));   // a|e
  EXPECT_FALSE(clear(2));  // e|mark
  EXPECT_FALSE(clear(3));  // inside the mark
  EXPECT_FALSE(clear(6));  // CR|LF
  EXPECT_TRUE(clear(7));   // LF|Ω
}
