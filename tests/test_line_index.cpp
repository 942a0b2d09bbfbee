#include <gtest/gtest.h>

#include <QString>
#include <random>
#include <string>

#include "core/LineIndex.h"

using namespace kestrove;

namespace {

// The count as the dialog's own loop would do it, a character at a time.
LineIndex ReferenceIndex(const std::string& text) {
  LineIndex index;
  for (size_t i = 1; i <= text.size(); ++i) {
    if (i < text.size() && text[i - 1] == '\r' && text[i] == '\n') {
      index.LineStarts.push_back(std::int32_t(i));
      ++index.LineCount;
      ++i;
    }
  }
  return index;
}

}  // namespace

TEST(LineIndex, CountsOnlyCrLfPairs) {
  struct Case {
    std::string text;
    std::vector<std::int32_t> starts;
  };
  const Case cases[] = {
      {"", {0}},
      {"ab\r\ncd\r\nef", {0, 3, 7}},
      // Ending with CR LF gives an empty last line.
      {"ab\r\n", {0, 3}},
      {"\r\n", {0, 1}},
      {"\r\n\r\n", {0, 1, 3}},
      // Lone LF and lone CR are ordinary characters.
      {"a\nb", {0}},
      {"a\rb", {0}},
      {"\n\r", {0}},
      // CR CR LF is one break, at the second CR.
      {"\r\r\n", {0, 2}},
      {"x\r\r\n\n", {0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    const LineIndex index = BuildLineIndex(c.text);
    EXPECT_EQ(index.LineStarts, c.starts);
    EXPECT_EQ(index.LineCount, std::int32_t(c.starts.size()));
  }
}

TEST(LineIndex, SlicesGiveTheSameIndexWhereverTheyCut) {
  std::mt19937 rng(3);
  const char alphabet[] = {'a', '\r', '\n', '\r', '\n'};
  for (int round = 0; round < 500; ++round) {
    std::string text(rng() % 200, 'a');
    for (char& c : text) c = alphabet[rng() % 5];
    const LineIndex expected = ReferenceIndex(text);
    EXPECT_EQ(BuildLineIndex(text).LineStarts, expected.LineStarts) << testing::PrintToString(text);
    // Slices of random sizes, some cutting between a CR and its LF.
    LineIndexBuilder builder(text);
    size_t at = 0;
    while (!builder.ScanTo(at += 1 + rng() % 7)) {
      EXPECT_EQ(builder.Scanned(), at);
    }
    const LineIndex sliced = builder.Take();
    EXPECT_EQ(sliced.LineStarts, expected.LineStarts) << testing::PrintToString(text);
    EXPECT_EQ(sliced.LineCount, expected.LineCount);
  }
}

TEST(LineIndex, ProposalIsTheLineHoldingTheSelectionStart) {
  const auto starts = BuildLineIndex("ab\r\ncd\r\nef").LineStarts;
  struct Case {
    std::int64_t selStart;
    std::int32_t line;
  };
  const Case cases[] = {
      {0, 1}, {2, 1},   // end of ab belongs to line 1
      {3, 1},           // between CR and LF: that pair is not yet behind the caret
      {4, 2},           // before c
      {6, 2}, {8, 3}, {10, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(ProposeLine(starts, c.selStart), c.line) << c.selStart;
  EXPECT_EQ(ProposeLine({0}, 0), 1);
  EXPECT_EQ(ProposeLine({0}, 5), 1);
  // Trailing CR LF: a caret at the very end is on the empty last line.
  EXPECT_EQ(ProposeLine(BuildLineIndex("ab\r\n").LineStarts, 4), 2);
}

TEST(LineIndex, GoToPutsTheCaretAtTheStartOfTheLine) {
  const auto starts = BuildLineIndex("ab\r\ncd\r\nef").LineStarts;
  EXPECT_EQ(LineStartPosition(starts, 1), 0);
  EXPECT_EQ(LineStartPosition(starts, 2), 4);
  EXPECT_EQ(LineStartPosition(starts, 3), 8);
  // The empty last line of a text ending in CR LF starts at the end of the text.
  EXPECT_EQ(LineStartPosition(BuildLineIndex("ab\r\n").LineStarts, 2), 4);
  EXPECT_EQ(LineStartPosition(BuildLineIndex("\r\r\n").LineStarts, 2), 3);
  EXPECT_EQ(LineStartPosition({0}, 1), 0);
  // Going to each line and asking for the proposal there gives the same line back.
  const std::string text = "x\r\n\r\nyy\r\r\nz\r\n";
  const auto index = BuildLineIndex(text);
  for (std::int32_t line = 1; line <= index.LineCount; ++line)
    EXPECT_EQ(ProposeLine(index.LineStarts, LineStartPosition(index.LineStarts, line)), line);
}

TEST(LineIndex, ReadsOnlyWholeNumbers) {
  struct Case {
    const char16_t* entry;
    std::int32_t value;
  };
  const Case cases[] = {
      {u"1", 1}, {u"42", 42}, {u"007", 7}, {u" 12 ", 12}, {u"\t3", 3},
      {u"2147483647", 2147483647},
      {u"", 0}, {u"   ", 0}, {u"0", 0}, {u"-1", 0}, {u"+1", 0}, {u"1 2", 0}, {u"1.0", 0},
      {u"1,000", 0}, {u"1e3", 0}, {u"x", 0}, {u"12a", 0},
      {u"2147483648", 0}, {u"99999999999", 0}, {u"000000000000000000001", 1},
      {u"١٢", 0},  // Arabic-Indic digits
      {u"１", 0},  // full-width digit
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadLineNumber(QStringView(c.entry)), c.value) << QString::fromUtf16(c.entry).toStdString();
}
