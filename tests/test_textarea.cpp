#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <random>

#include "core/CodePage.h"
#include "forms/LineCutter.h"
#include "forms/SoftBreakIndex.h"
#include "forms/TextArea.h"

using namespace kestrove;

namespace {

std::string AllBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += char(b);
  return s;
}

// A line much longer than a widget block, whose characters differ from their neighbours so that
// a character lost or doubled next to a soft break shows.
std::string LongLine(size_t length, unsigned seed = 1) {
  std::mt19937 rng(seed);
  std::string s(length, 'x');
  for (char& c : s) {
    int b;
    do b = int(rng() % 255) + 1;
    while (b == '\r' || b == '\n');
    c = char(b);
  }
  return s;
}

// The index of soft breaks must agree with the breaks the document actually holds.
void ExpectIndexMatchesDocument(const TextArea& area) {
  EXPECT_EQ(area.SoftBreaks().Positions(), SoftBreakIndex::Scan(area.document()));
}

// Moves the caret to a widget position, as a mouse click there would.
void PutCaret(TextArea& area, int widgetPosition) {
  QTextCursor c = area.textCursor();
  c.setPosition(widgetPosition);
  area.setTextCursor(c);
}

// Types characters the way a keyboard layout delivers them: key events carrying the text.
void Type(QWidget& widget, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype n = text[i].isHighSurrogate() ? 2 : 1;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
    QApplication::sendEvent(&widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
    QApplication::sendEvent(&widget, &release);
    i += n - 1;
  }
}

// Drags `mime` onto the widget and drops it there, as the window system delivers it.
void DragAndDrop(QWidget& target, const QMimeData& mime) {
  const QPoint at(5, 5);
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &move);
  QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&target, &drop);
}

}  // namespace

TEST(TextArea, EveryByteSurvivesSetTextAndText) {
  const std::string all = AllBytes();
  const std::string cases[] = {
      "",
      all,
      all + all,
      "a\r\nb",
      "\r\n",
      "\r\n\r\n",
      "\r",
      "\n",
      "\n\r",
      "\r\r\n\n",
      "x\r",
      "\ny",
      "\xA0 \xA0\t\x81\x8D\x8E\x8F\x90\x9D\x9E\x9F",  // NBSP, tab, C1 controls
      "\xAA\xD2\xFF",                                 // bytes the code page leaves undefined
      LongLine(10000),
      LongLine(5000, 2) + "\r\n" + LongLine(3000, 3) + "\n" + LongLine(4000, 4),
      std::string(6000, ' '),
      std::string(6000, '\n'),
      std::string(3000, '\r') + "\r\n" + std::string(3000, '\r'),
  };
  TextArea area(false);
  for (const std::string& text : cases) {
    area.SetText(text);
    EXPECT_EQ(area.Text(), text) << "length " << text.size();
    EXPECT_EQ(area.TextLength(), std::int64_t(text.size()));
    EXPECT_EQ(area.IsEmpty(), text.empty());
    ExpectIndexMatchesDocument(area);
  }
}

TEST(TextArea, LongLinesAreCutForDisplayOnly) {
  TextArea area(true);
  const std::string line = LongLine(100000);
  area.SetText(line + "\r\nend");
  EXPECT_GT(area.SoftBreaks().Count(), 40);
  for (QTextBlock b = area.document()->begin(); b.isValid(); b = b.next())
    EXPECT_LE(b.length() - 1, area.LongestBlock());
  EXPECT_EQ(area.Text(), line + "\r\nend");
  // Prose with lines of ordinary length gets no soft break at all.
  area.SetText("one line\r\nanother line\r\n");
  EXPECT_EQ(area.SoftBreaks().Count(), 0);
}

TEST(TextArea, LoneLineFeedIsDrawnAsBreakAndCutThereFirst) {
  TextArea area(false);
  // A file with LF line ends from another program: one CR LF line with many lone LFs.
  std::string text;
  for (int i = 0; i < 400; ++i) text += "a line of text that ends with a lone LF\n";
  area.SetText(text);
  ASSERT_GT(area.SoftBreaks().Count(), 0);
  for (int sep : area.SoftBreaks().Positions())
    EXPECT_EQ(area.document()->characterAt(sep - 1), QChar(0x2028)) << sep;
  EXPECT_EQ(area.Text(), text);
}

TEST(TextArea, SelectionCountsBothCharactersOfLineBreak) {
  // text, start, length, what is left after the selection is deleted
  struct Case {
    std::string text;
    std::int64_t start, length;
    std::string left;
  };
  const Case cases[] = {
      {"ab\r\ncd", 4, 2, "ab\r\n"},
      {"ab\r\ncd", 2, 2, "abcd"},
      {"ab\r\ncd", 1, 4, "ad"},
      {"a\rb\nc\r\nd", 1, 1, "ab\nc\r\nd"},
      {"a\rb\nc\r\nd", 3, 1, "a\rbc\r\nd"},
      {"a\rb\nc\r\nd", 7, 1, "a\rb\nc\r\n"},
      {"a\rb\nc\r\nd", 0, 8, ""},
      {"\r\n\r\n\r\n", 2, 2, "\r\n\r\n"},
      {"\n\r\n\r", 1, 2, "\n\r"},
  };
  TextArea area(false);
  for (const Case& c : cases) {
    area.SetText(c.text);
    area.SetSelection(c.start, c.length);
    EXPECT_EQ(area.SelStart(), c.start) << c.text;
    EXPECT_EQ(area.SelLength(), c.length) << c.text;
    area.ReplaceSelection(QString());
    EXPECT_EQ(area.Text(), c.left) << c.text;
    EXPECT_EQ(area.SelStart(), c.start) << c.text;
  }
}

TEST(TextArea, SelectionOutsideTextOrInsideLineBreakIsKeptInBounds) {
  TextArea area(false);
  area.SetText("ab\r\ncd");
  area.SetSelection(3, 0);  // between CR and LF: the caret goes before the pair
  EXPECT_EQ(area.SelStart(), 2);
  area.SetSelection(3, 2);  // the pair is selected whole
  EXPECT_EQ(area.SelStart(), 2);
  EXPECT_EQ(area.SelLength(), 3);
  area.SetSelection(4, 100);
  EXPECT_EQ(area.SelStart(), 4);
  EXPECT_EQ(area.SelLength(), 2);
  area.SetSelection(100, 5);
  EXPECT_EQ(area.SelStart(), 6);
  EXPECT_EQ(area.SelLength(), 0);
}

TEST(TextArea, PositionsAroundSoftBreaksCountOnlyRealCharacters) {
  TextArea area(false);
  const std::string text = LongLine(3000, 7) + "\r\n" + LongLine(6000, 8);
  area.SetText(text);
  ASSERT_GE(area.SoftBreaks().Count(), 3);
  for (int sep : std::vector<int>(area.SoftBreaks().Positions())) {
    area.SetText(text);
    // Both sides of a soft break are the same text position.
    const std::int64_t t = area.TextPosition(sep);
    EXPECT_EQ(area.TextPosition(sep + 1), t);
    PutCaret(area, sep + 1);
    EXPECT_EQ(area.SelStart(), t);
    area.SetSelection(t - 1, 2);
    EXPECT_EQ(area.SelStart(), t - 1);
    EXPECT_EQ(area.SelLength(), 2);
    area.ReplaceSelection(QStringLiteral("Z"));
    std::string expected = text;
    expected.replace(size_t(t - 1), 2, "Z");
    EXPECT_EQ(area.Text(), expected);
    ExpectIndexMatchesDocument(area);
  }
}

TEST(TextArea, RandomSelectionsMatchByteOffsets) {
  std::mt19937 rng(42);
  std::string text;
  const char* pieces[] = {"\r\n", "\r", "\n", "ab", "\xE1\xE2", "\xA0"};
  for (int i = 0; i < 3000; ++i) text += pieces[rng() % 6];
  text += LongLine(7000, 9);
  for (int i = 0; i < 500; ++i) text += pieces[rng() % 6];
  TextArea area(true);
  for (int round = 0; round < 60; ++round) {
    area.SetText(text);
    const std::int64_t start = std::int64_t(rng() % (text.size() + 1));
    const std::int64_t length = std::int64_t(rng() % 9000) % std::int64_t(text.size() - start + 1);
    area.SetSelection(start, length);
    // A position between CR and LF is moved before the pair; otherwise it is exact.
    const bool startInPair = start > 0 && text[size_t(start - 1)] == '\r' && text[size_t(start)] == '\n';
    const std::int64_t end = start + length;
    const bool endInPair = end > 0 && end < std::int64_t(text.size()) && text[size_t(end - 1)] == '\r' && text[size_t(end)] == '\n';
    const std::int64_t s = startInPair ? start - 1 : start;
    const std::int64_t e = endInPair ? end - 1 : end;
    ASSERT_EQ(area.SelStart(), s) << start << "+" << length;
    ASSERT_EQ(area.SelLength(), e - s) << start << "+" << length;
    area.ReplaceSelection(QString());
    std::string expected = text;
    expected.erase(size_t(s), size_t(e - s));
    ASSERT_EQ(area.Text(), expected) << start << "+" << length;
  }
}

TEST(TextArea, TypingInsertsCodePageCharactersAndCrLf) {
  TextArea area(false);
  area.SetText("");
  QTest::keyClicks(&area, QStringLiteral("ab"));
  QTest::keyClick(&area, Qt::Key_Return);
  Type(area, QStringLiteral("\u03b1\u00e9\U0001F600"));  // Greek alpha, e acute, an emoji
  QTest::keyClick(&area, Qt::Key_Enter, Qt::ShiftModifier);
  EXPECT_EQ(area.Text(), "ab\r\n\xE1??\r\n");
  EXPECT_EQ(area.SelStart(), 9);
  // What is shown is what is kept: the widget holds the "?" itself.
  EXPECT_EQ(area.document()->findBlockByNumber(1).text(), QStringLiteral("\u03b1??"));
  QTest::keyClick(&area, Qt::Key_Backspace);
  QTest::keyClick(&area, Qt::Key_Backspace);
  EXPECT_EQ(area.Text(), "ab\r\n\xE1?");
}

TEST(TextArea, InputMethodCommitIsSanitized) {
  TextArea area(false);
  area.SetText("x");
  area.SetSelection(1, 0);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("\u03b2\u20ac\u4e2d\U0001F600"));
  QApplication::sendEvent(&area, &commit);
  EXPECT_EQ(area.Text(), "x\xE2\x80??");
  QInputMethodEvent withBreak;
  withBreak.setCommitString(QStringLiteral("a\nb"));
  QApplication::sendEvent(&area, &withBreak);
  EXPECT_EQ(area.Text(), "x\xE2\x80??a\r\nb");
}

TEST(TextArea, EditingKeysStepOverSoftBreaks) {
  const std::string text = LongLine(5000, 11);
  TextArea area(false);
  area.SetText(text);
  const int sep = area.SoftBreaks().Positions().at(1);
  const std::int64_t t = area.TextPosition(sep);

  // Backspace just after a soft break removes the real character before it.
  PutCaret(area, sep + 1);
  QTest::keyClick(&area, Qt::Key_Backspace);
  std::string expected = text;
  expected.erase(size_t(t - 1), 1);
  EXPECT_EQ(area.Text(), expected);
  EXPECT_EQ(area.SelStart(), t - 1);

  // Delete just before a soft break removes the real character after it.
  area.SetText(text);
  PutCaret(area, sep);
  QTest::keyClick(&area, Qt::Key_Delete);
  expected = text;
  expected.erase(size_t(t), 1);
  EXPECT_EQ(area.Text(), expected);

  // One arrow press over a soft break moves one character of the text.
  area.SetText(text);
  PutCaret(area, sep);
  QTest::keyClick(&area, Qt::Key_Right);
  EXPECT_EQ(area.SelStart(), t + 1);
  QTest::keyClick(&area, Qt::Key_Left);
  QTest::keyClick(&area, Qt::Key_Left);
  EXPECT_EQ(area.SelStart(), t - 1);
  QTest::keyClick(&area, Qt::Key_Right, Qt::ShiftModifier);
  QTest::keyClick(&area, Qt::Key_Right, Qt::ShiftModifier);
  EXPECT_EQ(area.SelStart(), t - 1);
  EXPECT_EQ(area.SelLength(), 2);
  ExpectIndexMatchesDocument(area);
}

TEST(TextArea, PasteTurnsEveryLineBreakIntoCrLf) {
  TextArea area(false);
  area.SetText("[]");
  area.SetSelection(1, 0);
  QApplication::clipboard()->setText(QStringLiteral("a\nb\r\nc\rd\u2028e\u00e9"));
  area.paste();
  EXPECT_EQ(area.Text(), "[a\r\nb\r\nc\r\nd\r\ne?]");
  // A pasted long line is cut like a loaded one and still reads back whole.
  const QString longLine(20000, QChar(u'\u03c9'));
  QApplication::clipboard()->setText(longLine);
  area.SetText("");
  area.paste();
  EXPECT_GT(area.SoftBreaks().Count(), 5);
  EXPECT_EQ(area.Text(), std::string(20000, '\xF9'));
  ExpectIndexMatchesDocument(area);
}

TEST(TextArea, CopyGivesPlatformLineBreaksAndNoSoftBreaks) {
  TextArea area(false);
  const std::string line = LongLine(3000, 5);
  area.SetText("a\xA0\r\nb\rc\n" + line);
  area.SetSelection(0, 8 + 3000);
  area.copy();
  EXPECT_EQ(QApplication::clipboard()->text(),
            QStringLiteral("a\u00a0\nb\rc\n") + CodePage::Decode(line));
  // Copy then paste elsewhere gives back the same bytes with CR LF for the break.
  area.SetText("");
  area.paste();
  EXPECT_EQ(area.Text(), "a\xA0\r\nb\r\nc\r\n" + line);
}

// A NUL stays a NUL in the text, through soft breaks and edits around it; on screen it is a
// blank, and what is copied is that blank (other programs may cut a text at a NUL).
TEST(TextArea, NulIsKeptInTheTextAndDrawnAsABlank) {
  TextArea area(false);
  const std::string nuls("\0a\0\r\n\0", 6);
  area.SetText(nuls);
  EXPECT_EQ(area.Text(), nuls);
  for (int w : {0, 2, 3}) EXPECT_TRUE(area.document()->characterAt(w).isSpace()) << w;

  std::string longLine = LongLine(5000, 9);
  for (size_t i = 0; i < longLine.size(); i += 7) longLine[i] = '\0';
  area.SetText(longLine);
  ASSERT_GT(area.SoftBreaks().Count(), 0);
  EXPECT_EQ(area.Text(), longLine);

  area.SetText(nuls);
  area.SetSelection(1, 0);
  Type(area, QStringLiteral("x"));
  QTest::keyClick(&area, Qt::Key_Delete);  // the "a"
  EXPECT_EQ(area.Text(), std::string("\0x\0\r\n\0", 6));

  area.SetSelection(0, 3);
  area.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(" x "));
  // A NUL that does arrive from outside is kept as one.
  QApplication::clipboard()->setText(QString(QChar(0)) + u'y');
  area.SetText("");
  area.paste();
  EXPECT_EQ(area.Text(), std::string("\0y", 2));
  EXPECT_TRUE(area.document()->characterAt(0).isSpace());
}

TEST(TextArea, UndoAndRedoKeepTextAndSoftBreaksRight) {
  const std::string text = LongLine(9000, 21) + "\r\nend";
  TextArea area(false);
  area.SetText(text);
  std::vector<std::string> states{area.Text()};
  std::mt19937 rng(5);
  for (int step = 0; step < 40; ++step) {
    const int end = area.document()->characterCount() - 1;
    const auto& soft = area.SoftBreaks().Positions();
    const int at = (step % 3 == 0 && !soft.empty()) ? soft[rng() % soft.size()] + int(rng() % 2)
                                                    : int(rng() % (end + 1));
    PutCaret(area, at);
    switch (step % 5) {
      case 0: QTest::keyClick(&area, Qt::Key_Backspace); break;
      case 1: QTest::keyClick(&area, Qt::Key_Delete); break;
      case 2: QTest::keyClick(&area, Qt::Key_Return); break;
      case 3: area.SetSelection(area.SelStart(), 1500); area.ReplaceSelection("q"); break;
      case 4: area.ReplaceSelection(QString::fromLatin1(QByteArray(3000, 'k'))); break;
    }
    ExpectIndexMatchesDocument(area);
    const std::string now = area.Text();
    ASSERT_EQ(area.TextLength(), std::int64_t(now.size()));
    if (now != states.back()) states.push_back(now);
  }
  // Each undo step goes back to a state seen before, and all of them end at the loaded text.
  for (int i = 0; i < 200 && area.document()->isUndoAvailable(); ++i) {
    area.undo();
    ExpectIndexMatchesDocument(area);
    EXPECT_NE(std::find(states.begin(), states.end(), area.Text()), states.end());
  }
  EXPECT_EQ(area.Text(), text);
  EXPECT_EQ(area.TextLength(), std::int64_t(text.size()));
  while (area.document()->isRedoAvailable()) area.redo();
  ExpectIndexMatchesDocument(area);
  EXPECT_EQ(area.Text(), states.back());
}

TEST(TextArea, ContentChangedOnSetTextAndTypingWithLengthAlreadyRight) {
  TextArea area(false);
  std::vector<std::int64_t> lengths;
  QObject::connect(&area, &TextArea::contentChanged, [&] { lengths.push_back(area.TextLength()); });
  area.SetText(LongLine(5000));
  ASSERT_EQ(lengths.size(), 1u);
  EXPECT_EQ(lengths.back(), 5000);
  PutCaret(area, area.SoftBreaks().Positions().front() + 1);
  QTest::keyClick(&area, Qt::Key_Backspace);
  EXPECT_EQ(lengths.back(), 4999);
  QTest::keyClick(&area, Qt::Key_Return);
  EXPECT_EQ(lengths.back(), 5001);
  area.SetText("");
  EXPECT_EQ(lengths.back(), 0);
}

TEST(TextArea, DroppedFilesAreReportedAndDroppedTextInserted) {
  TextArea area(false);
  area.resize(300, 200);
  area.SetText("ab");
  QSignalSpy dropped(&area, &TextArea::filesDropped);
  QMimeData files;
  files.setUrls({QUrl::fromLocalFile("/tmp/one.encr"), QUrl::fromLocalFile("/tmp/two.txt")});
  DragAndDrop(*area.viewport(), files);
  ASSERT_EQ(dropped.count(), 1);
  EXPECT_EQ(dropped.at(0).at(0).toStringList(), QStringList({"/tmp/one.encr", "/tmp/two.txt"}));
  EXPECT_EQ(area.Text(), "ab");

  QMimeData text;
  text.setText(QStringLiteral("x\ny"));
  DragAndDrop(*area.viewport(), text);
  EXPECT_EQ(dropped.count(), 1);
  EXPECT_NE(area.Text().find("x\r\ny"), std::string::npos) << area.Text();
  EXPECT_EQ(area.TextLength(), 6);
}

TEST(TextArea, FontAndTabStopsSurviveSetText) {
  TextArea area(true);
  QFont font(QStringLiteral("DejaVu Serif"), 17);
  font.setItalic(true);
  area.setFont(font);
  area.setTabStopDistance(55);
  area.SetText("a\tb\r\nc");
  EXPECT_EQ(area.document()->defaultFont(), area.font());
  EXPECT_TRUE(area.document()->defaultFont().italic());
  EXPECT_EQ(area.tabStopDistance(), 55);
  EXPECT_EQ(area.document()->defaultTextOption().wrapMode(),
            QTextOption::WrapAtWordBoundaryOrAnywhere);
}

TEST(TextArea, InsertedTextIsCutLikeLoadedText) {
  // A line cut on loading, and a line just short of the longest block, which an insertion in
  // its middle must cut in front of the characters after the caret.
  const std::string lines[] = {LongLine(1500, 31), LongLine(500, 33)};
  const QString longInsert = CodePage::Decode(LongLine(2000, 32));
  const QString inserts[] = {
      QStringLiteral("x"),
      QString(100, QChar(u'y')),
      longInsert,
      QStringLiteral("ab\ncd"),
      QStringLiteral("start\n") + longInsert + QStringLiteral("\nend"),
      longInsert + QStringLiteral("\r\n") + longInsert,
  };
  for (const std::string& line : lines) {
    for (const QString& insert : inserts) {
      for (const std::int64_t at : {std::int64_t(0), std::int64_t(250), std::int64_t(line.size())}) {
        TextArea area(false);
        area.SetText(line);
        area.SetSelection(at, 0);
        area.ReplaceSelection(insert);
        QString normalized = insert;
        normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        std::string crlf;
        for (char c : CodePage::Encode(normalized)) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
        std::string expected = line;
        expected.insert(size_t(at), crlf);
        EXPECT_EQ(area.Text(), expected) << at;
        EXPECT_EQ(area.SelStart(), at + std::int64_t(crlf.size())) << at;
        for (QTextBlock b = area.document()->begin(); b.isValid(); b = b.next())
          EXPECT_LE(b.length() - 1, area.LongestBlock()) << at;
        ExpectIndexMatchesDocument(area);
      }
    }
  }
}
