#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "textview/model/LineStarts.h"
#include "textview/model/TextDocument.h"
#include "support/ReferenceLines.h"

// The text model on its own: this program links no widgets.

using namespace kestrove;

namespace {

// The breaks of each kind by the same plain scan.
LineBreakCounts ReferenceCounts(const std::string& text) {
  LineBreakCounts counts;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') counts.Add(i > 0 && text[i - 1] == '\r' ? LineBreak::CrLf : LineBreak::Lf, 1);
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) counts.cr++;
  }
  return counts;
}

void ExpectIndexMatches(const TextDocument& doc, const std::string& text) {
  ASSERT_EQ(doc.Slice(0, doc.Size()), text);
  const LineBreakCounts counts = ReferenceCounts(text), kept = doc.LineBreaks();
  ASSERT_EQ(kept.crLf, counts.crLf);
  ASSERT_EQ(kept.lf, counts.lf);
  ASSERT_EQ(kept.cr, counts.cr);
  const auto starts = ReferenceStarts(text);
  ASSERT_EQ(doc.LineCount(), std::int64_t(starts.size()));
  for (size_t i = 0; i < starts.size(); ++i)
    ASSERT_EQ(doc.LineStart(std::int64_t(i)), starts[i]) << i;
  for (std::int64_t p = 0; p <= std::int64_t(text.size()); p += 7) {
    const auto it = std::upper_bound(starts.begin(), starts.end(), p);
    ASSERT_EQ(doc.LineOf(p), std::int64_t(it - starts.begin()) - 1) << p;
  }
}

std::string RandomPiece(std::mt19937& rng) {
  static const char* pieces[] = {
      "\r\n", "\r", "\n", "ab", "\xE1\xE2 ", "\t", std::string(1, '\0').c_str(), "word "};
  std::string s;
  const int n = int(rng() % 6);
  for (int i = 0; i < n; ++i) {
    const int k = int(rng() % 8);
    s += k == 6 ? std::string(1, '\0') : std::string(pieces[k]);
  }
  return s;
}

}  // namespace

TEST(TextDocument, EditsKeepTheLineIndexAndUndoRestoresEveryState) {
  std::mt19937 rng(11);
  TextDocument doc;
  std::string text = "first\r\nsecond\nthird\rfourth";
  doc.Assign(text);
  std::vector<std::string> states{text};
  for (int step = 0; step < 400; ++step) {
    // Ranges as the view gives them: never from or to the middle of a CR LF pair.
    const std::int64_t pos = doc.CaretPosition(std::int64_t(rng() % (text.size() + 1)));
    const std::int64_t length = std::int64_t(rng() % 9) % std::int64_t(text.size() - size_t(pos) + 1);
    const std::int64_t removed = doc.CaretPosition(pos + length) - pos;
    const std::string inserted = RandomPiece(rng);
    doc.Replace(pos, removed, inserted, Edit::Kind::Other, {}, {});
    text.replace(size_t(pos), size_t(removed), inserted);
    states.push_back(text);
    ExpectIndexMatches(doc, text);
    if (HasFatalFailure()) return;
  }
  for (size_t i = states.size() - 1; i > 0; --i) {
    doc.Undo();
    ASSERT_EQ(doc.Slice(0, doc.Size()), states[i - 1]) << i;
  }
  ExpectIndexMatches(doc, states.front());
  while (doc.History().CanRedo()) doc.Redo();
  ExpectIndexMatches(doc, states.back());
}

// The index keeps 32-bit entries while the text is short enough and moves to 64-bit ones when it
// grows past that; a small limit stands in for 4 GiB.
TEST(LineStarts, FollowsEditsAcrossTheMoveToWideEntries) {
  std::mt19937 rng(5);
  constexpr std::int64_t kLimit = 300;
  LineStarts index(kLimit);
  std::string text = "a\r\nb\nc";
  index.Assign(text);
  ASSERT_FALSE(index.Wide());
  bool sawNarrowEdit = false;
  while (std::int64_t(text.size()) < 3 * kLimit) {
    const std::int64_t pos = std::int64_t(rng() % (text.size() + 1));
    const std::int64_t removed =
        std::int64_t(rng() % 3) % std::int64_t(text.size() - size_t(pos) + 1);
    const std::string inserted = RandomPiece(rng) + RandomPiece(rng);
    text.replace(size_t(pos), size_t(removed), inserted);
    // Any range, a CR LF pair split or joined included: the index holds whatever the text is.
    const size_t behind = size_t(pos) + inserted.size();
    index.Replace(pos, removed, inserted, pos > 0 ? (unsigned char)text[size_t(pos) - 1] : -1,
                  behind < text.size() ? (unsigned char)text[behind] : -1);
    sawNarrowEdit |= !index.Wide();
    ASSERT_EQ(index.Wide(), std::int64_t(text.size()) > kLimit);
    const auto starts = ReferenceStarts(text);
    ASSERT_EQ(index.Count(), std::int64_t(starts.size()));
    for (size_t i = 0; i < starts.size(); ++i) ASSERT_EQ(index.Start(std::int64_t(i)), starts[i]);
    for (std::int64_t p = 0; p <= std::int64_t(text.size()); p += 5) {
      const auto it = std::upper_bound(starts.begin(), starts.end(), p);
      ASSERT_EQ(index.LineOf(p), std::int64_t(it - starts.begin()) - 1) << p;
    }
  }
  EXPECT_TRUE(sawNarrowEdit);
  index.Assign(text);  // a long text starts wide
  EXPECT_TRUE(index.Wide());
  EXPECT_EQ(index.Count(), std::int64_t(ReferenceStarts(text).size()));
}

TEST(TextDocument, LineEndStopsBeforeEachKindOfBreak) {
  TextDocument doc;
  doc.Assign("ab\r\ncd\nef\r\rg\r");
  ASSERT_EQ(doc.LineCount(), 6);
  EXPECT_EQ(doc.LineEnd(0), 2);   // before CR LF
  EXPECT_EQ(doc.LineEnd(1), 6);   // before the lone LF
  EXPECT_EQ(doc.LineEnd(2), 9);   // before a lone CR
  EXPECT_EQ(doc.LineEnd(3), 10);  // an empty line between two CRs
  EXPECT_EQ(doc.LineEnd(4), 12);  // a CR ending the text ends a line
  EXPECT_EQ(doc.LineStart(5), 13);
  EXPECT_EQ(doc.LineEnd(5), 13);
  EXPECT_EQ(doc.CaretPosition(3), 2);  // between CR and LF
  EXPECT_EQ(doc.CaretPosition(10), 10);
}

// What Enter and a paste write: the text's first break, CR LF where it has none.
TEST(TextDocument, NewLinesTakeTheFirstBreakOfTheText) {
  const struct {
    const char* text;
    LineBreak expected;
  } cases[] = {
      {"", LineBreak::CrLf},          {"one line", LineBreak::CrLf},
      {"a\nb\r\nc", LineBreak::Lf},   {"a\r\nb\nc", LineBreak::CrLf},
      {"a\rb\nc", LineBreak::Cr},     {"a\r", LineBreak::Cr},
      {"\n", LineBreak::Lf},
  };
  for (const auto& c : cases) {
    TextDocument doc;
    doc.Assign(c.text);
    EXPECT_EQ(doc.NewLineBreak(), c.expected) << c.text;
  }
}

// Converting writes every break as the kind chosen as one undo step over the stretch that
// changes; the selection keeps its place in the text around it.
TEST(TextDocument, ConvertLineBreaksIsOneStepAndKeepsTheSelection) {
  TextDocument doc;
  doc.Assign("ab\ncd\r\nef\rgh");
  const auto lf = doc.ConvertLineBreaks(LineBreak::Lf, {7, 11});  // "ef\rg" selected
  ASSERT_TRUE(lf.has_value());
  EXPECT_EQ(doc.Slice(0, doc.Size()), "ab\ncd\nef\ngh");
  EXPECT_EQ(lf->anchor, 6);
  EXPECT_EQ(lf->caret, 10);
  EXPECT_EQ(doc.Slice(lf->anchor, lf->caret), "ef\ng");
  doc.Undo();
  EXPECT_EQ(doc.Slice(0, doc.Size()), "ab\ncd\r\nef\rgh");  // one step takes it all back
  EXPECT_FALSE(doc.History().CanUndo());
  doc.Redo();
  EXPECT_FALSE(doc.ConvertLineBreaks(LineBreak::Lf, {}).has_value());  // nothing left to do
  const auto crLf = doc.ConvertLineBreaks(LineBreak::CrLf, *lf);
  ASSERT_TRUE(crLf.has_value());
  EXPECT_EQ(doc.Slice(0, doc.Size()), "ab\r\ncd\r\nef\r\ngh");
  EXPECT_EQ(doc.Slice(crLf->anchor, crLf->caret), "ef\r\ng");
  EXPECT_EQ(doc.LineBreaks().crLf, 3);
  const Selection back = doc.Undo();
  EXPECT_EQ(doc.Slice(0, doc.Size()), "ab\ncd\nef\ngh");
  EXPECT_EQ(back.anchor, 6);
  doc.Undo();
  EXPECT_EQ(doc.Slice(0, doc.Size()), "ab\ncd\r\nef\rgh");
  EXPECT_TRUE(doc.LineBreaks().Mixed());
}

TEST(LineBreaks, WithLineBreaksRewritesEveryKind) {
  const std::string mixed = "a\r\nb\nc\rd\r\r\n\n\r";
  EXPECT_EQ(WithLineBreaks(mixed, LineBreak::Lf), "a\nb\nc\nd\n\n\n\n");
  EXPECT_EQ(WithLineBreaks(mixed, LineBreak::Cr), "a\rb\rc\rd\r\r\r\r");
  EXPECT_EQ(WithLineBreaks(mixed, LineBreak::CrLf),
            "a\r\nb\r\nc\r\nd\r\n\r\n\r\n\r\n");
  EXPECT_EQ(WithLineBreaks("no breaks", LineBreak::Lf), "no breaks");
  // Longer than one 16-byte block of the scan.
  const std::string longer = std::string(40, 'x') + "\r" + std::string(20, 'y') + "\n";
  EXPECT_EQ(WithLineBreaks(longer, LineBreak::CrLf),
            std::string(40, 'x') + "\r\n" + std::string(20, 'y') + "\r\n");
}

// A whole text set anew frees the old storage first, unless the new text lies in it.
TEST(TextDocument, AssignKeepsATextTakenFromItsOwnBytes) {
  TextDocument doc;
  doc.Assign("first line\r\nsecond line");
  doc.Assign(doc.Contiguous().substr(12));
  EXPECT_EQ(doc.Contiguous(), "second line");
  EXPECT_EQ(doc.LineCount(), 1);
  const std::string other(100000, 'x');
  doc.Assign(other);
  EXPECT_TRUE(doc.Contiguous() == other);
}

// No edit leaves a caret between the CR and the LF of a pair, nor half of a pair behind: a range
// end inside a pair takes the whole pair, an insertion there goes in front of it, and a CR and an
// LF brought together by an edit are one line break with the caret in front of it.
TEST(TextDocument, EditsNeverSplitACrLfPairNorLeaveTheCaretInsideOne) {
  struct Case {
    const char* what;
    std::string text;
    std::int64_t pos, removed;
    std::string inserted;
    std::string expected;
    std::int64_t caret;
  };
  const Case cases[] = {
      {"a lone CR put before an LF", "a\nb", 1, 0, "\r", "a\r\nb", 1},
      {"a text ending in CR put before an LF", "a\nb", 1, 0, "xy\r", "axy\r\nb", 3},
      {"an insertion between CR and LF", "a\r\nb", 2, 0, "Z", "aZ\r\nb", 2},
      {"the LF of a pair removed", "a\r\nb", 2, 1, "", "ab", 1},
      {"the CR of a pair removed", "a\r\nb", 1, 1, "", "ab", 1},
      {"a range from inside one pair to inside the next", "\r\nx\r\n", 1, 3, "", "", 0},
      {"a range replaced from inside a pair", "a\r\nbc", 2, 2, "Z", "aZc", 2},
      {"the characters between a CR and an LF removed", "a\rX\nb", 2, 1, "", "a\r\nb", 1},
      {"an LF put after a lone CR", "x\ry", 2, 0, "\nZ", "x\r\nZy", 4},
      {"text put after a lone CR before a pair", "a\r\r\nb", 2, 0, "Z", "a\rZ\r\nb", 3},
      {"a lone CR put before a lone CR", "a\rb", 1, 0, "\r", "a\r\rb", 2},
      {"a CR put at the end of a text", "ab", 2, 0, "\r", "ab\r", 3},
      {"an LF put after a CR ending the text", "ab\r", 3, 0, "\n", "ab\r\n", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextDocument doc;
    doc.Assign(c.text);
    const Selection after = doc.Replace(c.pos, c.removed, c.inserted, Edit::Kind::Other, {},
                                        {c.pos + std::int64_t(c.inserted.size()),
                                         c.pos + std::int64_t(c.inserted.size())});
    ExpectIndexMatches(doc, c.expected);
    EXPECT_EQ(after.caret, c.caret);
    EXPECT_EQ(after.anchor, c.caret);
    EXPECT_FALSE(doc.IsCrLfAt(after.caret - 1)) << "caret inside a pair";
    doc.Undo();
    EXPECT_EQ(doc.Slice(0, doc.Size()), c.text);
    doc.Redo();
    EXPECT_EQ(doc.Slice(0, doc.Size()), c.expected);
  }
}

// A run of Backspace (or of Delete, or both from one caret) is one undo step that gives back
// exactly what it erased, CR LF pairs and the bytes of a long run included; typing after it is
// a step of its own.
TEST(EditHistory, AnErasingRunIsOneStepThatRestoresTheExactText) {
  struct Case {
    const char* what;
    int backspaces;
    int deletes;  // after the backspaces, at the same caret
  };
  const Case cases[] = {
      {"a long run of Backspace", 3000, 0},
      {"a run of Delete", 0, 400},
      {"Backspace, then Delete from the same caret", 250, 250},
  };
  std::string text;
  for (int i = 0; text.size() < 6000; ++i)
    text += "w\xE1" + std::to_string(i) + (i % 7 ? " " : "\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextDocument doc;
    doc.History().SetClock([] { return std::int64_t(0); });  // no pause ends the run
    doc.Assign(text);
    std::int64_t caret = std::int64_t(text.size()) / 2;
    for (int i = 0; i < c.backspaces; ++i) {
      const std::int64_t from = doc.CaretPosition(caret - 1);
      caret = doc.Replace(from, caret - from, {}, Edit::Kind::Erasing, {caret, caret},
                          {from, from}).caret;
    }
    for (int i = 0; i < c.deletes; ++i) {
      const std::int64_t to = doc.IsCrLfAt(caret) ? caret + 2 : caret + 1;
      doc.Replace(caret, to - caret, {}, Edit::Kind::Erasing, {caret, caret}, {caret, caret});
    }
    const std::string erased = doc.Slice(0, doc.Size());
    ASSERT_LT(erased.size(), text.size());
    doc.Replace(caret, 0, "typed", Edit::Kind::Typing, {caret, caret}, {caret + 5, caret + 5});
    doc.Undo();
    EXPECT_EQ(doc.Slice(0, doc.Size()), erased);
    doc.Undo();
    EXPECT_EQ(doc.Slice(0, doc.Size()), text);
    EXPECT_FALSE(doc.History().CanUndo());
    doc.Redo();
    EXPECT_EQ(doc.Slice(0, doc.Size()), erased);
  }
}
