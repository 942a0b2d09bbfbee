#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <numeric>
#include <random>

#include "core/CodePage.h"
#include "core/FileSystem.h"
#include "textview/model/TextLoader.h"
#include "textview/widget/PrimaryOffer.h"
#include "textview/widget/RowCounts.h"
#include "textview/widget/TextMotion.h"
#include "platform/FontSizes.h"
#include "textview/widget/TextView.h"
#include "textview/widget/ViewClipboard.h"
#include "textview/widget/WidestLines.h"
#include "support/AccessibilityOn.h"

using namespace kestrove;
using namespace std::string_literals;

namespace {

std::string AllBytes() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += char(b);
  return s;
}

void Type(QWidget& w, const QString& text) {
  for (QChar c : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(&w, &press);
  }
}

struct ShownView {
  TextView view;
  explicit ShownView(bool wrap = false, QSize size = {400, 300}) {
    view.resize(size);
    view.SetWordWrap(wrap);
    view.show();
    view.setFocus();
  }
};

}  // namespace

// A file read whole is taken over by the view, not copied: the view's bytes are the very
// storage ReadWholeFile filled, and typing fits into its spare room.
TEST(TextView, TakesOverTheBytesOfAFileReadWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.txt"));
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "line " + std::to_string(i) + "\r\n";
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), qint64(text.size()));
  }
  Bytes read;
  ASSERT_FALSE(ReadWholeFile(path, read).failed());
  ASSERT_GE(read.capacity() - read.size(), kReadSpareCapacity);
  const char* storage = read.data();

  TextView view;
  view.SetText(std::move(read));
  EXPECT_EQ(view.Contents().data(), storage);
  EXPECT_EQ(view.Document().LineCount(), 20001);
  const std::string original = text;
  view.SetSelection(std::int64_t(text.size()), 0);
  view.ReplaceSelectionBytes("end");
  EXPECT_EQ(view.Contents().data(), storage);
  view.SetSelection(8, 0);
  view.ReplaceSelectionBytes("middle\r\n");
  text += "end";
  text.insert(8, "middle\r\n");
  EXPECT_TRUE(view.Contents() == text);
  EXPECT_EQ(view.Document().LineCount(), 20002);
  view.undo();
  view.undo();
  EXPECT_TRUE(view.Text() == original);
}

// `text` with every line break written as CR LF, by a plain scan.
std::string AsCrLf(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    out += text[i] == '\r' || text[i] == '\n' ? std::string("\r\n") : std::string(1, text[i]);
  }
  return out;
}

// Every byte comes back from the clipboard; line breaks take those of the text pasted into
// (CR LF in one that has none).
TEST(TextView, EveryByteSurvivesSetTextAndCopyPaste) {
  const std::string all = AllBytes();
  const std::string cases[] = {"",
                               all,
                               all + all,
                               "\r",
                               "\n",
                               "\r\r\n\n",
                               "x\r",
                               "\ny",
                               std::string(3, '\0'),
                               std::string(5000, '\n') + all};
  ShownView v;
  for (const std::string& text : cases) {
    v.view.SetText(text);
    EXPECT_EQ(v.view.Text(), text);
    EXPECT_EQ(v.view.Contents(), text);
    EXPECT_EQ(v.view.TextLength(), std::int64_t(text.size()));
    v.view.selectAll();
    v.view.copy();
    v.view.SetText("[]");
    v.view.SetSelection(1, 0);
    v.view.paste();
    EXPECT_EQ(v.view.Text(), "[" + AsCrLf(text) + "]");
  }
}

TEST(TextView, ClipboardGivesOtherProgramsLfTextAndKeepsExactBytesForItself) {
  ShownView v;
  v.view.SetText("a\r\nb\rc\nd\xE1\0e"s);
  v.view.selectAll();
  v.view.copy();
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  EXPECT_EQ(mime->text(), QStringLiteral("a\nb\rc\nd\u03b1 e"));
  EXPECT_EQ(mime->data(ViewClipboard::kBytesFormat), QByteArray("a\r\nb\rc\nd\xE1\0e", 11));
  // Text from another program: every kind of line break becomes CR LF; a character the code
  // page cannot hold inserts nothing and is reported instead.
  QSignalSpy unheld(&v.view, &TextView::cannotHold);
  QApplication::clipboard()->setText(QStringLiteral("x\ny\rz\r\nw\u2028\u03b1"));
  v.view.SetText("");
  v.view.paste();
  EXPECT_EQ(v.view.Text(), "x\r\ny\r\nz\r\nw\r\n\xE1");
  EXPECT_EQ(unheld.count(), 0);
  QApplication::clipboard()->setText(QStringLiteral("q\u4e2d"));
  v.view.paste();
  EXPECT_EQ(v.view.Text(), "x\r\ny\r\nz\r\nw\r\n\xE1");
  ASSERT_EQ(unheld.count(), 1);
  EXPECT_EQ(unheld.front().front().toString(), QStringLiteral("q\u4e2d"));
}

TEST(TextView, SelectionCountsBothCharactersOfLineBreak) {
  struct Case {
    std::string text;
    std::int64_t start, length;
    std::int64_t wantStart, wantLength;
    std::string left;
  };
  const Case cases[] = {
      {"ab\r\ncd", 4, 2, 4, 2, "ab\r\n"},
      {"ab\r\ncd", 2, 2, 2, 2, "abcd"},
      {"ab\r\ncd", 1, 4, 1, 4, "ad"},
      {"a\rb\nc\r\nd", 1, 1, 1, 1, "ab\nc\r\nd"},
      {"a\rb\nc\r\nd", 3, 1, 3, 1, "a\rbc\r\nd"},
      {"a\rb\nc\r\nd", 0, 8, 0, 8, ""},
      {"ab\r\ncd", 3, 0, 2, 0, "ab\r\ncd"},    // between CR and LF: before the pair
      {"ab\r\ncd", 3, 2, 2, 3, "abd"},         // the pair is taken whole
      {"ab\r\ncd", 100, 5, 6, 0, "ab\r\ncd"},  // beyond the end
  };
  ShownView v;
  for (const Case& c : cases) {
    v.view.SetText(c.text);
    v.view.SetSelection(c.start, c.length);
    EXPECT_EQ(v.view.SelStart(), c.wantStart) << c.text << " " << c.start;
    EXPECT_EQ(v.view.SelLength(), c.wantLength) << c.text << " " << c.start;
    v.view.ReplaceSelection(QString());
    EXPECT_EQ(v.view.Text(), c.left) << c.text << " " << c.start;
  }
}

TEST(TextView, LongLineIsOneRowAndEndReachesItsEnd) {
  ShownView v;
  std::string line;
  for (int i = 0; i < 300; ++i) line += "abcd efgh ";
  v.view.SetText(line + "\r\nnext");
  EXPECT_EQ(v.view.Layout().TotalRows(), 2);
  QTest::keyClick(&v.view, Qt::Key_End);
  EXPECT_EQ(v.view.SelStart(), 3000);
  EXPECT_GT(v.view.horizontalScrollBar()->value(), 0);
  EXPECT_FALSE(v.view.CaretRect().isEmpty());  // scrolled into view
  QTest::keyClick(&v.view, Qt::Key_Right);
  EXPECT_EQ(v.view.SelStart(), 3002);  // over CR LF in one step
  QTest::keyClick(&v.view, Qt::Key_Home);
  EXPECT_EQ(v.view.horizontalScrollBar()->value(), 0);
}

// A line wider than a scroll bar counts (2^31 pixels: about 300 million characters at an
// ordinary size, here 2 million at the largest size) is scrolled to its end by End all the same,
// and by typing there: the caret always shows. The bar stands in proportion.
TEST(TextView, TheCaretShowsAtTheEndOfALineWiderThanAScrollBarCounts) {
  ShownView v(false, {400, 300});
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setPointSizeF(kLargestFontSize);
  v.view.setFont(font);
  const std::int64_t length = 2'000'000;
  ASSERT_GT(qreal(length) * v.view.Layout().Glyphs().Advance('w'), qreal(INT32_MAX))
      << "the line must be wider than that";
  v.view.SetText(std::string(size_t(length), 'w') + "\nshort");
  // The caret shows when the characters at the view's left and right edges lie around it.
  const QRect shown = v.view.viewport()->rect();
  const auto showsCaret = [&] {
    const std::int64_t caret = v.view.SelStart();
    return v.view.PositionAt({shown.left(), 5}) <= caret &&
           caret <= v.view.PositionAt({shown.right(), 5});
  };
  QTest::keyClick(&v.view, Qt::Key_End);
  EXPECT_EQ(v.view.SelStart(), length);
  EXPECT_TRUE(showsCaret());
  QTest::keyClicks(&v.view, QStringLiteral("xy"));
  EXPECT_EQ(v.view.SelStart(), length + 2);
  EXPECT_TRUE(showsCaret());
  QScrollBar* bar = v.view.horizontalScrollBar();
  EXPECT_GT(bar->value(), std::int64_t(bar->maximum()) * 9 / 10);
  // The bar stands for the whole line: its middle is the middle of the line.
  bar->setValue(bar->maximum() / 2);
  const std::int64_t middle = v.view.PositionAt(shown.center());
  EXPECT_NEAR(double(middle), double(length) / 2, double(length) / 100);
  QTest::keyClick(&v.view, Qt::Key_Home);
  EXPECT_EQ(bar->value(), 0);
  EXPECT_TRUE(showsCaret());
}

// The horizontal scroll bar comes with the first picture when the first lines are wider than the
// view; a wider line further down is found by the scan of the whole text that follows.
TEST(TextView, HorizontalScrollBarFromTheFirstLinesThenFromTheWholeText) {
  ShownView v;
  const qreal average = v.view.Layout().Glyphs().AverageAdvance();
  std::string text;
  for (int i = 0; i < 400; ++i) text += std::string(200, 'w') + "\r\n";
  text += std::string(4000, 'w');
  v.view.SetText(text);
  QScrollBar* bar = v.view.horizontalScrollBar();
  EXPECT_GT(bar->maximum(), int(100 * average));
  EXPECT_LT(bar->maximum(), int(1000 * average));
  QTRY_VERIFY(bar->maximum() > int(3000 * average));
}

// A selection dragged within the view: moved (or with Ctrl copied) to the drop point as one undo
// step, selected at its new place; dropped onto itself it stays.
TEST(TextView, MovedSelectionIsOneUndoStep) {
  struct Case {
    const char* name;
    std::string text;
    std::int64_t from, to, drop;
    bool copy;
    std::string want;
    std::int64_t wantStart;
  };
  const Case cases[] = {
      {"forward", "one two three", 0, 4, 13, false, "two threeone ", 9},
      {"backward", "one two three", 8, 13, 0, false, "threeone two ", 0},
      {"onto itself", "one two three", 4, 8, 6, false, "one two three", 4},
      {"at its end", "one two three", 4, 8, 8, false, "one two three", 4},
      {"copy forward", "one two three", 0, 4, 13, true, "one two threeone ", 13},
      {"copy into itself", "abcd", 0, 4, 2, true, "ababcdcd", 2},
      {"line with its break", "a\r\nb\r\nc", 0, 3, 6, false, "b\r\na\r\nc", 3},
      {"drop between CR and LF", "xy\r\nz", 0, 1, 3, false, "yx\r\nz", 1},
  };
  ShownView v;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    v.view.SetText(c.text);
    v.view.SetSelection(c.from, c.to - c.from);
    v.view.MoveSelectionTo(c.drop, c.copy);
    EXPECT_EQ(v.view.Text(), c.want);
    EXPECT_EQ(v.view.SelStart(), c.wantStart);
    EXPECT_EQ(v.view.SelLength(), c.to - c.from);
    if (c.want == c.text) {
      EXPECT_FALSE(v.view.CanUndo());
      continue;
    }
    v.view.undo();
    EXPECT_EQ(v.view.Text(), c.text);
    EXPECT_EQ(v.view.SelStart(), c.from);
    EXPECT_EQ(v.view.SelLength(), c.to - c.from);
    EXPECT_FALSE(v.view.CanUndo());
    v.view.redo();
    EXPECT_EQ(v.view.Text(), c.want);
    EXPECT_EQ(v.view.SelStart(), c.wantStart);
    EXPECT_FALSE(v.view.CanRedo());
  }
}

// Pressing on the selection keeps it (a drag may follow); released without a drag, the click
// puts the caret where it was.
TEST(TextView, ClickOnSelectionWithoutDragPlacesTheCaret) {
  ShownView v;
  v.view.SetText("alpha beta gamma");
  v.view.SetSelection(6, 4);
  const QRect beta = v.view.CharacterRect(7);
  ASSERT_FALSE(beta.isEmpty());
  const QPoint at(beta.left() + 1, beta.center().y());
  QTest::mousePress(v.view.viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(v.view.SelStart(), 6);
  EXPECT_EQ(v.view.SelLength(), 4);
  QTest::mouseRelease(v.view.viewport(), Qt::LeftButton, {}, at);
  EXPECT_EQ(v.view.SelStart(), 7);
  EXPECT_EQ(v.view.SelLength(), 0);
}

TEST(TextView, WordWrapBreaksOnlyAfterBlanksAndKeepsEveryCharacter) {
  ShownView v(true, {300, 400});
  std::mt19937 rng(3);
  std::string text;
  const char* words[] = {"\xe1\xf0\xfc", "editor", "\xe8\xdc\xeb\xe1\xf3\xf3\xe1", "of", "text\t"};
  for (int i = 0; i < 2000; ++i)
    text += std::string(words[rng() % 5]) + (i % 300 == 299 ? "\r\n" : " ");
  v.view.SetText(text);
  ViewLayout& layout = v.view.Layout();
  Row row = layout.FirstRow(0);
  std::string joined;
  int rows = 1;
  do {
    const std::string piece = text.substr(size_t(row.start), size_t(row.end - row.start));
    joined += piece;
    const bool lineEnd = row.end == v.view.Document().LineEnd(row.line);
    if (lineEnd) {
      joined +=
          text.substr(size_t(row.end), size_t(v.view.Document().LineNext(row.line) - row.end));
    } else {
      EXPECT_TRUE(piece.back() == ' ' || piece.back() == '\t')
          << "cut inside a word at " << row.end;
      // The row's words fit; only the blanks after them may hang past the edge.
      const size_t words = piece.find_last_not_of(" \t") + 1;
      EXPECT_LE(layout.XOf(row, row.start + std::int64_t(words)), layout.WrapWidth());
    }
    ++rows;
  } while (layout.Next(row));
  EXPECT_EQ(joined, text);
  EXPECT_GT(rows, 40);
  // Ctrl+End shows the last row with the scroll bar at its end, however rough the estimate was.
  QTest::keyClick(&v.view, Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(v.view.SelStart(), std::int64_t(text.size()));
  EXPECT_FALSE(v.view.CaretRect().isEmpty());
  EXPECT_EQ(v.view.verticalScrollBar()->value(), v.view.verticalScrollBar()->maximum());
}

TEST(TextView, TypedRunIsOneUndoStepAndRedoBringsItBack) {
  ShownView v;
  v.view.SetText("x");
  v.view.SetSelection(1, 0);
  QTest::keyClicks(&v.view, "abc,def");
  EXPECT_EQ(v.view.Text(), "xabc,def");
  QTest::keyClick(&v.view, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(v.view.Text(), "x");
  QTest::keyClick(&v.view, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(v.view.Text(), "xabc,def");
  QTest::keyClick(&v.view, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(&v.view, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(v.view.Text(), "xabc,def");
  // A caret move ends the run; Backspaces make a run of their own.
  QTest::keyClick(&v.view, Qt::Key_Left);
  QTest::keyClick(&v.view, Qt::Key_Right);
  QTest::keyClicks(&v.view, "gh");
  QTest::keyClick(&v.view, Qt::Key_Backspace);
  QTest::keyClick(&v.view, Qt::Key_Backspace);
  QTest::keyClick(&v.view, Qt::Key_Backspace);
  EXPECT_EQ(v.view.Text(), "xabc,de");
  v.view.undo();
  EXPECT_EQ(v.view.Text(), "xabc,defgh");
  v.view.undo();
  EXPECT_EQ(v.view.Text(), "xabc,def");
  EXPECT_EQ(v.view.SelStart(), 8);
}

TEST(TextView, WordWrapAndReplaceSelectionKeepTheHistory) {
  ShownView v;
  v.view.SetText("one two");
  v.view.SetSelection(3, 0);
  QTest::keyClicks(&v.view, "!");
  v.view.SetSelection(0, 3);
  v.view.SetWordWrap(true);
  EXPECT_EQ(v.view.SelStart(), 0);
  EXPECT_EQ(v.view.SelLength(), 3);
  v.view.ReplaceSelection(QStringLiteral("10:00 1/2/2026"));
  EXPECT_EQ(v.view.Text(), "10:00 1/2/2026! two");
  v.view.SetWordWrap(false);
  v.view.undo();
  EXPECT_EQ(v.view.Text(), "one! two");
  EXPECT_EQ(v.view.SelLength(), 3);
  v.view.undo();
  EXPECT_EQ(v.view.Text(), "one two");
}

TEST(TextView, EditingKeysTreatCrLfAsOneCharacter) {
  ShownView v;
  v.view.SetText("ab\r\ncd ef");
  v.view.SetSelection(4, 0);
  QTest::keyClick(&v.view, Qt::Key_Backspace);
  EXPECT_EQ(v.view.Text(), "abcd ef");
  QTest::keyClick(&v.view, Qt::Key_Return);
  EXPECT_EQ(v.view.Text(), "ab\r\ncd ef");
  v.view.SetSelection(2, 0);
  QTest::keyClick(&v.view, Qt::Key_Delete);
  EXPECT_EQ(v.view.Text(), "abcd ef");
  QTest::keyClick(&v.view, Qt::Key_End);
  QTest::keyClick(&v.view, Qt::Key_Backspace, Qt::ControlModifier);
  EXPECT_EQ(v.view.Text(), "abcd ");
  QTest::keyClick(&v.view, Qt::Key_Home);
  QTest::keyClick(&v.view, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_EQ(v.view.SelLength(), 5);
  QTest::keyClick(&v.view, Qt::Key_Insert);
  v.view.SetSelection(0, 0);
  QTest::keyClicks(&v.view, "XY");
  EXPECT_EQ(v.view.Text(), "XYcd ");
  QTest::keyClick(&v.view, Qt::Key_Tab);
  EXPECT_EQ(v.view.Text(), "XY\td ");
}

// A character the code page cannot hold is not written as "?": nothing is inserted and the view
// reports the text, so that the window can offer another encoding.
TEST(TextView, TypedAndComposedCharactersBecomeCodePageBytes) {
  ShownView v;
  v.view.SetText("");
  QSignalSpy unheld(&v.view, &TextView::cannotHold);
  Type(v.view, QStringLiteral("\u03b1\u00e9"));
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("\u03ac\u4e2d\nz"));
  QApplication::sendEvent(&v.view, &commit);
  EXPECT_EQ(v.view.Text(), "\xE1");
  QInputMethodEvent held;
  held.setCommitString(QStringLiteral("\u03ac\nz"));
  QApplication::sendEvent(&v.view, &held);
  EXPECT_EQ(v.view.Text(), "\xE1\xDC\r\nz");
  ASSERT_EQ(unheld.count(), 2);
  EXPECT_EQ(unheld[0].front().toString(), QStringLiteral("\u00e9"));
  EXPECT_EQ(unheld[1].front().toString(), QStringLiteral("\u03ac\u4e2d\nz"));
}

// A tab stop falls every eight blanks of the font, and a tab reaches the next stop after where
// it starts, even when it starts right on one. Layout, hit-testing and painting agree on it.
TEST(TextView, TabsReachTheNextStopOfEightBlanks) {
  struct Case {
    const char* family;
    std::string text;
    std::int64_t target;  // a character after the tabs
    int blanks;           // its x, in blanks
  };
  const Case cases[] = {
      {"DejaVu Sans Mono", "12345678\tX", 9, 16},
      {"DejaVu Sans Mono", "1234567\tX", 8, 8},
      {"DejaVu Sans Mono", "\tindented\t\tdouble", 11, 32},
      {"DejaVu Sans", "a\tb", 2, 8},
      {"DejaVu Sans", "        \tX", 9, 16},
  };
  for (const bool wrap : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.family) + " " + c.text + (wrap ? " wrapped" : ""));
      ShownView v(wrap, {600, 120});
      v.view.setFont(QFont(QString::fromLatin1(c.family), 12));
      v.view.SetText(c.text);
      ViewLayout& layout = v.view.Layout();
      const qreal blank = layout.Glyphs().Advance(' ');
      const Row row = layout.FirstRow(0);
      ASSERT_EQ(row.end, std::int64_t(c.text.size()));  // one row, wrapped or not
      const qreal x = layout.XOf(row, c.target);
      EXPECT_NEAR(x, c.blanks * blank, 0.01);
      const QRect rect = v.view.CharacterRect(c.target);
      EXPECT_EQ(v.view.PositionAt(rect.center() - QPoint(rect.width() / 4, 0)), c.target);
      // The tab before the target is blank on screen, and the target is drawn where it is laid.
      const QImage shot = v.view.viewport()->grab().toImage();
      const QRect before = v.view.CharacterRect(c.target - 1).adjusted(1, 2, -1, -2);
      const QColor base = v.view.palette().color(QPalette::Base);
      const auto inked = [&](const QRect& r) {
        for (int py = r.top(); py <= r.bottom(); ++py)
          for (int px = r.left(); px <= r.right(); ++px)
            if (shot.pixelColor(px, py) != base) return true;
        return false;
      };
      EXPECT_FALSE(inked(before));
      EXPECT_TRUE(inked(rect));
    }
  }
}

TEST(TextView, DoubleClickSelectsAWordAndTripleClickALine) {
  ShownView v;
  v.view.SetText("alpha beta\r\ngamma");
  const QRect r = v.view.CharacterRect(7);  // inside "beta"
  ASSERT_FALSE(r.isEmpty());
  QWidget* vp = v.view.viewport();
  QTest::mouseClick(vp, Qt::LeftButton, {}, r.center());
  EXPECT_EQ(v.view.SelStart(), 7);
  QTest::mouseDClick(vp, Qt::LeftButton, {}, r.center());
  EXPECT_EQ(v.view.SelStart(), 6);
  EXPECT_EQ(v.view.SelLength(), 4);
  QTest::mousePress(vp, Qt::LeftButton, {}, r.center());
  EXPECT_EQ(v.view.SelStart(), 0);
  EXPECT_EQ(v.view.SelLength(), 12);  // the line with its break
  QTest::mouseRelease(vp, Qt::LeftButton, {}, r.center());
}

TEST(TextView, AccessibleTextReadsAndEditsTheView) {
  ShownView v;
  v.view.SetText("ab\r\ncd\0e"s);
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&v.view);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::EditableText);
  EXPECT_TRUE(iface->state().multiLine);
  QAccessibleTextInterface* text = iface->textInterface();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->characterCount(), 8);
  EXPECT_EQ(text->text(4, 8), QStringLiteral("cd e"));
  int start = 0, end = 0;
  EXPECT_EQ(text->textAtOffset(5, QAccessible::LineBoundary, &start, &end), QStringLiteral("cd e"));
  EXPECT_EQ(start, 4);
  text->setSelection(0, 1, 5);
  EXPECT_EQ(v.view.SelStart(), 1);
  EXPECT_EQ(v.view.SelLength(), 4);
  text->selection(0, &start, &end);
  EXPECT_EQ(end, 5);
  QAccessibleEditableTextInterface* edit = iface->editableTextInterface();
  ASSERT_NE(edit, nullptr);
  edit->replaceText(0, 2, QStringLiteral("\u03b1\u03b2"));
  EXPECT_EQ(v.view.Text(), "\xE1\xE2\r\ncd\0e"s);
  EXPECT_EQ(text->cursorPosition(), 2);
}

TEST(TextView, ContentChangedOnEveryChange) {
  ShownView v;
  QSignalSpy changed(&v.view, &TextView::contentChanged);
  v.view.SetText("abc");
  QTest::keyClick(&v.view, Qt::Key_Delete);
  v.view.undo();
  v.view.SetWordWrap(true);
  EXPECT_EQ(changed.count(), 3);  // switching word wrap is no change of the text
}

// What a layout keeps of long lines must match a layout made afresh after every edit: edits in
// long lines (which shift the x marks after them, across tabs), edits that add and remove line
// breaks (which move the memories of the lines after them), with word wrap off and on. The
// widest width, kept from the lines each edit changes, must equal a measure of the whole text.
// In a fixed-pitch font the widths are counted rather than added up byte by byte; the two
// must agree to the last bit, or the widest would be lost at the next edit.
class LongLineLayout : public ::testing::TestWithParam<std::tuple<bool, bool>> {};

namespace {

QFont FixedPitchFont() {
  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::Monospace);
  return font;
}

}  // namespace

TEST_P(LongLineLayout, RowsPositionsAndWidestMatchAFreshLayoutAfterEdits) {
  const auto [wrap, fixedPitch] = GetParam();
  ShownView v(wrap, {500, 300});
  if (fixedPitch) {
    v.view.setFont(FixedPitchFont());
    ASSERT_GT(v.view.Layout().Glyphs().UniformAdvance(), 0);
  }
  std::mt19937 rng(17);
  std::string text;
  const char* words[] = {"\xe1\xf0\xfc ", "editor ", "\xe8\xdc\xeb\xe1 ", "of\t", "x"};
  while (text.size() < 30000) text += words[rng() % 5];
  // Long stretches without a tab before tabs: an edit there shifts what follows by its own
  // width up to the first tab, and by whole tab stops after it.
  const std::string stretch = std::string(9000, 'w') + "\t" + std::string(9000, 'i') + "\tz ";
  text += "\r\nshort line\r\n" + stretch + text + "\r\n" + stretch + stretch;
  v.view.SetText(text);
  ViewLayout& kept = v.view.Layout();
  kept.ComputeLongest();
  struct EditCase {
    const char* inserted;
    int removed;  // at most, from the edit point
  };
  const EditCase edits[] = {
      {"y", 0},           {"", 1},       {"new words ", 3}, {"\t", 0},
      {"\r\n", 0},       {"", 12},      {"a\r\nb", 2},     {"\r\n\tz\r\n", 0},
      {"wide\twords", 30}, {"", 20000},
  };
  const auto check = [&](int step, std::int64_t at) {
    ViewLayout fresh(v.view.Document());
    fresh.SetGlyphs(GlyphTable::For(v.view.font()));
    fresh.SetWrap(wrap, kept.WrapWidth());
    fresh.ComputeLongest();
    ASSERT_TRUE(kept.LongestKnown()) << "step " << step;
    ASSERT_DOUBLE_EQ(kept.LongestWidth(), fresh.LongestWidth()) << "step " << step;
    // Rows near the edit and far after it, as scrolling would look at them (which also makes
    // the layout learn the long lines there before the next edit).
    const std::int64_t size = v.view.TextLength();
    for (const std::int64_t pos : {at, at + 7, at + 5000, at + 9000, size / 2, size - 9000, size}) {
      const std::int64_t p =
          v.view.Document().CaretPosition(std::clamp<std::int64_t>(pos, 0, size));
      const Row a = kept.RowAt(p), b = fresh.RowAt(p);
      ASSERT_EQ(a, b) << "step " << step << " pos " << p;
      ASSERT_DOUBLE_EQ(kept.XOf(a, p), fresh.XOf(b, p)) << "step " << step << " pos " << p;
      ASSERT_DOUBLE_EQ(kept.XOf(a, a.end), fresh.XOf(b, b.end)) << "step " << step;
      ASSERT_EQ(kept.PosAt(a, 700), fresh.PosAt(b, 700)) << "step " << step;
      ASSERT_EQ(kept.PosAt(a, 90000), fresh.PosAt(b, 90000)) << "step " << step;
    }
  };
  check(-1, 0);
  for (int step = 0; step < 60; ++step) {
    const EditCase& e = edits[rng() % std::size(edits)];
    const std::int64_t at = std::int64_t(rng() % std::uint64_t(v.view.TextLength() + 1));
    v.view.SetSelection(at, std::int64_t(rng() % std::uint64_t(e.removed + 1)));
    v.view.ReplaceSelectionBytes(e.inserted);
    check(step, at);
    if (HasFatalFailure()) return;
  }
  // A change larger than the text it leaves: the widest is measured again, not followed.
  v.view.SetSelection(0, v.view.TextLength());
  v.view.ReplaceSelectionBytes("a\tshort\r\ntext");
  EXPECT_FALSE(kept.LongestKnown());
  kept.ComputeLongest();
  check(60, 0);
}

INSTANTIATE_TEST_SUITE_P(WrapOffAndOnInTwoFonts, LongLineLayout,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

// Edits across lines that end in a lone CR or a lone LF keep the widest up to date as well as
// across CR LF ones (a deletion over lone CRs used to throw).
TEST(ViewLayout, WidestFollowsEditsAcrossEveryKindOfLineBreak) {
  for (const bool fixedPitch : {false, true}) {
    ShownView v;
    if (fixedPitch) v.view.setFont(FixedPitchFont());
    std::string text;
    for (int i = 0; i < 40; ++i)
      text += std::string(size_t(5 + i * 7 % 31), char('a' + i % 26)) + (i % 3 == 0 ? "\r" : i % 3 == 1 ? "\n" : "\r\n");
    v.view.SetText(text);
    ViewLayout& kept = v.view.Layout();
    kept.ComputeLongest();
    const struct {
      std::int64_t at, removed;
      const char* inserted;
    } edits[] = {{10, 60, ""}, {3, 0, "x\ry\nz\r\nw"}, {0, 90, "wide line, wider than any other\r"},
                 {50, 5, "\n"}, {20, 40, "\r\r"}};
    for (const auto& edit : edits) {
      v.view.SetSelection(edit.at, edit.removed);
      v.view.ReplaceSelectionBytes(edit.inserted);
      ViewLayout fresh(v.view.Document());
      fresh.SetGlyphs(GlyphTable::For(v.view.font()));
      fresh.ComputeLongest();
      ASSERT_TRUE(kept.LongestKnown()) << edit.at;
      ASSERT_EQ(kept.LongestWidth(), fresh.LongestWidth()) << edit.at;
    }
  }
}

// A file read in pieces into the view (as Open does with a large file), its widest line known
// from the first piece on: a piece that starts with the LF of a CR ending the one before joins
// the two into one break, and the widest follows that and the edits after the load.
TEST(ViewLayout, AFileReadInPiecesKeepsItsWidestThroughEdits) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("big.txt"));
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) text += std::string(size_t(i * 37 % 97), 'a') + "\r\n";
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), qint64(text.size()));
  }
  for (const bool fixedPitch : {false, true}) {
    SCOPED_TRACE(fixedPitch ? "fixed pitch" : "proportional");
    ShownView v;
    if (fixedPitch) v.view.setFont(FixedPitchFont());
    FileHandle fd(::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(fd.valid());
    Bytes first(1000, '\0');
    ASSERT_EQ(::read(fd.get(), first.data(), first.size()), ssize_t(first.size()));
    v.view.SetText(first);
    ViewLayout& kept = v.view.Layout();
    kept.ComputeLongest();
    TextLoader loader;
    loader.SetPieceSize(997);  // many pieces end between a CR and its LF
    bool ended = false;
    loader.onEnded = [&](TextLoader::End, const FileError&) { ended = true; };
    loader.Start(std::move(fd), first, std::int64_t(text.size()), v.view.LoadTarget());
    QElapsedTimer clock;
    clock.start();
    while (!ended) {
      ASSERT_LT(clock.elapsed(), 20000);
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_EQ(v.view.Contents(), text);
    const auto expectFollowed = [&](const char* step) {
      ViewLayout fresh(v.view.Document());
      fresh.SetGlyphs(GlyphTable::For(v.view.font()));
      fresh.ComputeLongest();
      ASSERT_TRUE(kept.LongestKnown()) << step;
      ASSERT_EQ(kept.LongestWidth(), fresh.LongestWidth()) << step;
    };
    expectFollowed("loaded");
    const std::int64_t middle = v.view.Document().CaretPosition(std::int64_t(text.size() / 2));
    const struct {
      std::int64_t at;
      const char* typed;
    } edits[] = {{0, "x"}, {middle, "\r"}, {middle + 1, "\n"}, {std::int64_t(text.size()), "y"}};
    for (const auto& edit : edits) {
      v.view.SetSelection(edit.at, 0);
      v.view.ReplaceSelectionBytes(edit.typed);
      expectFollowed(edit.typed);
    }
  }
}

// The widest line of texts that have every kind of line a fixed-pitch font counts or leaves to
// be measured byte by byte: each break kind, tabs, a byte of another width, a long line, a last
// line with and without a break, stretches longer than one scan, empty lines; in the code page
// and in UTF-8.
TEST(ViewLayout, CountedWidthsAgreeWithMeasuringEachLine) {
  ShownView v;
  v.view.setFont(FixedPitchFont());
  const GlyphTable& glyphs = v.view.Layout().Glyphs();
  ASSERT_GT(glyphs.UniformAdvance(), 0);
  const std::string odd(glyphs.OddBytes());
  std::mt19937 rng(5);
  const auto makeText = [&](size_t size, bool withLongLine) {
    const std::string breaks[] = {"\r\n", "\n", "\r", "\r\n\r\n", "\n\n"};
    std::string text;
    while (text.size() < size) {
      std::string line(rng() % 120, 'w');
      for (char& c : line) c = char('a' + rng() % 26);
      if (rng() % 9 == 0 && !line.empty()) line[rng() % line.size()] = odd[rng() % odd.size()];
      text += line + breaks[rng() % std::size(breaks)];
    }
    if (withLongLine) text.insert(text.find('\n') + 1, ViewLayout::kLongLine + 7, 'L');
    if (rng() % 2) text += std::string(rng() % 125, 'z');
    return text;
  };
  std::vector<std::string> texts{makeText(400000, false)};
  for (int i = 0; i < 40; ++i) texts.push_back(makeText(4000, i % 10 == 0));
  // UTF-8: letters of two bytes counted, and what leaves a line to be measured: accents that
  // join a letter, wide characters, emoji, Hebrew, bytes of no character.
  const char* utf8Words[] = {"λέξη", "καλημέρα", "ΑΒΓ", "über", "Ωμέγα", "привет", "ﬁ",
                             "e\xCC\x81", "中文", "😀", "שלום", "\xE9", "\xC3", "\xCD\xB8"};
  for (int i = 0; i < 30; ++i) {
    std::string text;
    while (text.size() < 3000) {
      for (int w = int(rng() % 9); w > 0; --w)
        text += std::string(utf8Words[rng() % (i % 3 == 0 ? std::size(utf8Words) : 6)]) + " ";
      text += std::string(rng() % 40, 'a') + (rng() % 2 ? "\r\n" : "\n");
    }
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    const bool utf8 = &text >= &texts[41];
    v.view.SetEncoding(utf8 ? TextEncoding::Utf8 : TextEncoding::Windows1253);
    v.view.SetText(text);
    ViewLayout& layout = v.view.Layout();
    qreal widest = 0;
    for (std::int64_t line = 0; line < v.view.Document().LineCount(); ++line)
      widest = std::max(widest, layout.LineWidth(line));
    layout.ComputeLongest();
    ASSERT_EQ(layout.LongestWidth(), widest) << text.size();
    // Lines taken away at the end: the widths the edit forgets are the very ones counted.
    v.view.SetSelection(std::int64_t(text.size()) - 1000, 1000);
    v.view.ReplaceSelectionBytes("");
    ViewLayout fresh(v.view.Document());
    fresh.SetEncoding(v.view.Encoding());
    fresh.SetGlyphs(GlyphTable::For(v.view.font()));
    fresh.ComputeLongest();
    ASSERT_TRUE(layout.LongestKnown());
    ASSERT_EQ(layout.LongestWidth(), fresh.LongestWidth());
  }
}

// With word wrap, row numbers come from sums over blocks of lines: once every line is laid out
// they must agree with a walk through every row, also after edits that add and join lines.
TEST(ViewLayout, WrappedRowNumbersMatchAWalkThroughEveryRow) {
  ShownView v(true, {260, 300});
  std::mt19937 rng(3);
  std::string text;
  for (int line = 0; line < 700; ++line) {
    const int words = int(rng() % 12);
    for (int w = 0; w < words; ++w)
      text += std::string(1 + rng() % 9, char('a' + rng() % 26)) + " ";
    text += "\r\n";
  }
  v.view.SetText(text);
  ViewLayout& layout = v.view.Layout();
  for (int round = 0; round < 4; ++round) {
    const std::int64_t lines = v.view.Document().LineCount();
    for (std::int64_t line = 0; line < lines; ++line) layout.LastRow(line);  // exact counts
    std::vector<Row> rows{layout.FirstRow(0)};
    for (Row r = rows.back(); layout.Next(r);) rows.push_back(r);
    ASSERT_EQ(layout.TotalRows(), std::int64_t(rows.size())) << "round " << round;
    for (size_t n = 0; n < rows.size(); ++n) {
      ASSERT_EQ(layout.RowNumber(rows[n]), std::int64_t(n)) << "round " << round;
      ASSERT_EQ(layout.RowFromNumber(std::int64_t(n)), rows[n]) << "round " << round;
    }
    // Lines added in one place, joined in another, a long line made in a third.
    v.view.SetSelection(std::int64_t(rng() % std::uint64_t(v.view.TextLength())), 0);
    v.view.ReplaceSelectionBytes("one\r\ntwo\r\nthree\r\n");
    const std::int64_t join = v.view.Document().LineEnd(lines / 3);
    v.view.SetSelection(join, 2);
    v.view.ReplaceSelectionBytes(" ");
    v.view.SetSelection(v.view.Document().LineStart(lines / 2), 0);
    v.view.ReplaceSelectionBytes(std::string(600, 'w') + " end");
  }
}

// Row counts held in blocks under two Fenwick trees agree with plain sums over a list of lines
// through edits that add and drop lines anywhere: blocks grow past their size and split, empty
// ones go.
TEST(RowCounts, AgreeWithPlainSumsThroughEdits) {
  std::mt19937 rng(5);
  std::vector<std::int32_t> plain(1000);
  for (auto& c : plain) c = std::int32_t(1 + rng() % 5);
  RowCounts counts;
  counts.Assign(std::int64_t(plain.size()), [&](std::int64_t i) { return plain[size_t(i)]; });
  for (int step = 0; step < 300; ++step) {
    const auto first = std::int64_t(rng() % plain.size());
    const std::int64_t most = std::int64_t(plain.size()) - first;
    // Mostly small edits; now and then whole blocks go or come.
    const std::int64_t removed = std::min<std::int64_t>(most - (most > 1 ? 1 : 0),
                                                        step % 10 == 0 ? 300 : rng() % 3);
    std::vector<std::int32_t> added(step % 7 == 0 ? 200 : rng() % 3);
    for (auto& c : added) c = std::int32_t(1 + rng() % 5);
    if (step % 3 == 0) {
      plain[size_t(first)] = 9;
      counts.Set(first, 9);
    } else {
      plain.erase(plain.begin() + first, plain.begin() + first + removed);
      plain.insert(plain.begin() + first, added.begin(), added.end());
      counts.Replace(first, removed, added);
    }
    ASSERT_EQ(counts.Lines(), std::int64_t(plain.size())) << step;
    std::int64_t before = 0;
    for (size_t line = 0; line < plain.size(); line += 1 + rng() % 20) {
      before =
          std::accumulate(plain.begin(), plain.begin() + std::ptrdiff_t(line), std::int64_t(0));
      ASSERT_EQ(counts.Get(std::int64_t(line)), plain[line]) << step;
      ASSERT_EQ(counts.Before(std::int64_t(line)), before) << step;
      std::int64_t found = 0;
      ASSERT_EQ(counts.LineOfRow(before + plain[line] - 1, &found), std::int64_t(line)) << step;
      ASSERT_EQ(found, before) << step;
    }
    const std::int64_t total = std::accumulate(plain.begin(), plain.end(), std::int64_t(0));
    ASSERT_EQ(counts.Total(), total) << step;
    std::int64_t found = 0;
    ASSERT_EQ(counts.LineOfRow(total + 5, &found), std::int64_t(plain.size()) - 1) << step;
  }
}

// The widest width of many lines, from the widths edits take away and bring: only the widest
// few are counted, and once every counted line is gone the widest is unknown (to be measured
// again), never a narrower line's width taken for it.
TEST(WidestLines, FollowsRemovalsAndTellsWhenItNoLongerKnows) {
  WidestLines widest;
  EXPECT_FALSE(widest.Known());
  widest.Start();
  std::vector<qreal> widths;
  for (int i = 0; i < 500; ++i) widths.push_back(qreal(i % 250) * 1.5);  // each width twice
  for (const qreal w : widths) widest.Add(w);
  ASSERT_TRUE(widest.Known());
  EXPECT_EQ(widest.Widest(), 249 * 1.5);
  widest.Remove(249 * 1.5);
  EXPECT_EQ(widest.Widest(), 249 * 1.5);  // the other line that wide
  widest.Remove(249 * 1.5);
  EXPECT_EQ(widest.Widest(), 248 * 1.5);
  widest.Add(1000);
  widest.Remove(0);  // below what is counted: changes nothing
  EXPECT_EQ(widest.Widest(), 1000);
  widest.Remove(1000);
  // Every counted width goes: the narrower lines were never counted, so the widest is unknown.
  for (int i = 248; i >= 0 && widest.Known(); --i) {
    EXPECT_EQ(widest.Widest(), i * 1.5);
    widest.Remove(i * 1.5);
    widest.Remove(i * 1.5);
  }
  EXPECT_FALSE(widest.Known());
}

// A NUL stays a NUL in the text, through edits around it; on screen it is a blank, and what other
// programs get is that blank (they may cut a text at a NUL).
TEST(TextView, NulIsKeptInTheTextAndDrawnAsABlank) {
  ShownView v;
  const std::string nuls("\0a\0\r\n\0", 6);
  v.view.SetText(nuls);
  EXPECT_EQ(v.view.Text(), nuls);
  const GlyphTable& glyphs = v.view.Layout().Glyphs();
  EXPECT_EQ(glyphs.Glyph(0), glyphs.Glyph(' '));
  EXPECT_EQ(glyphs.Advance(0), glyphs.Advance(' '));
  v.view.SetSelection(1, 0);
  QTest::keyClicks(&v.view, "x");
  QTest::keyClick(&v.view, Qt::Key_Delete);  // the "a"
  EXPECT_EQ(v.view.Text(), std::string("\0x\0\r\n\0", 6));
  v.view.SetSelection(0, 3);
  v.view.copy();
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral(" x "));
  // A NUL that does arrive from another program is kept as one.
  QApplication::clipboard()->setText(QString(QChar(0)) + u'y');
  v.view.SetText("");
  v.view.paste();
  EXPECT_EQ(v.view.Text(), std::string("\0y", 2));
}

TEST(TextView, WheelAndPageKeysScrollByRowsAndTheCaretFollowsPages) {
  ShownView v(false, {300, 200});
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";
  v.view.SetText(text);
  QWidget* vp = v.view.viewport();
  QWheelEvent wheel(QPointF(50, 50), vp->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(vp, &wheel);
  const std::int64_t firstShown = v.view.TopRow().line;
  EXPECT_GT(firstShown, 0);
  EXPECT_EQ(v.view.verticalScrollBar()->value(), firstShown);
  EXPECT_EQ(v.view.SelStart(), 0);  // the wheel moves the view, not the caret
  v.view.SetSelection(0, 0);
  QTest::keyClick(&v.view, Qt::Key_PageDown);
  const std::int64_t afterPage = v.view.Document().LineOf(v.view.SelStart());
  EXPECT_GT(afterPage, 3);
  EXPECT_FALSE(v.view.CaretRect().isEmpty());
  QTest::keyClick(&v.view, Qt::Key_PageDown, Qt::ShiftModifier);
  EXPECT_EQ(v.view.SelStart(), v.view.Document().LineStart(afterPage));
  EXPECT_EQ(v.view.Document().LineOf(v.view.SelStart() + v.view.SelLength()), 2 * afterPage);
  QTest::keyClick(&v.view, Qt::Key_PageUp);
  EXPECT_EQ(v.view.Document().LineOf(v.view.SelStart()), afterPage);
  EXPECT_EQ(v.view.SelLength(), 0);
}

TEST(TextView, InputMethodsSeeTheCaretRowAndPreeditIsNoEdit) {
  ShownView v;
  v.view.SetText("first\r\nsec\xE1nd");
  v.view.SetSelection(10, 0);
  EXPECT_TRUE(v.view.inputMethodQuery(Qt::ImEnabled).toBool());
  EXPECT_EQ(v.view.inputMethodQuery(Qt::ImSurroundingText).toString(),
            QStringLiteral("sec\u03b1nd"));
  EXPECT_EQ(v.view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
  EXPECT_FALSE(v.view.inputMethodQuery(Qt::ImCursorRectangle).toRectF().isEmpty());
  // A dead key being composed shows but changes nothing; its commit is typed.
  QInputMethodEvent compose(QStringLiteral("\u00b4"), {});
  QApplication::sendEvent(&v.view, &compose);
  EXPECT_EQ(v.view.TextLength(), 13);
  QInputMethodEvent commit;
  commit.setCommitString(QStringLiteral("\u03ad"));
  QApplication::sendEvent(&v.view, &commit);
  EXPECT_EQ(v.view.Text(), "first\r\nsec\xDD\xE1nd");
  EXPECT_EQ(v.view.SelStart(), 11);
}

// Alt with a letter is the menu bar's access key, in whatever keyboard group: the view neither
// claims it as a shortcut nor types it. AltGr (the group switch) still types.
TEST(TextView, AltChordsAreNeverTextButAltGrTypes) {
  ShownView v;
  v.view.SetText("ab");
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool typed;
  };
  const Key keys[] = {
      {Qt::Key_F, Qt::AltModifier, QStringLiteral("f"), false},
      {Qt::Key_H, Qt::AltModifier | Qt::ShiftModifier, QStringLiteral("H"), false},
      {Qt::Key_F, Qt::AltModifier, QStringLiteral("\u03c6"), false},  // Greek group: phi
      {Qt::Key_F10, Qt::NoModifier, QString(), false},
      {Qt::Key_E, Qt::GroupSwitchModifier, QStringLiteral("\u20ac"), true},  // AltGr+E: euro
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(k.text.toStdString());
    QKeyEvent override(QEvent::ShortcutOverride, k.key, k.modifiers, k.text);
    override.ignore();
    QApplication::sendEvent(&v.view, &override);
    EXPECT_EQ(override.isAccepted(), k.typed);
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
    QApplication::sendEvent(&v.view, &press);
    EXPECT_EQ(v.view.TextLength(), k.typed ? 3 : 2);
  }
  EXPECT_EQ(v.view.Text(), "\x80" "ab");
}

// Word wrap on and off keeps the caret, the selection and the first line shown.
TEST(TextView, WordWrapKeepsCaretSelectionAndFirstLine) {
  ShownView v(false, {300, 200});
  std::string text;
  for (int i = 0; i < 100; ++i)
    text += "line " + std::to_string(i) + " with words enough to wrap in a view this narrow\r\n";
  v.view.SetText(text);
  const std::int64_t start = v.view.Document().LineStart(50);
  v.view.SetSelection(start, 0);
  v.view.verticalScrollBar()->setValue(49);
  QTest::keyClick(&v.view, Qt::Key_End, Qt::ShiftModifier);
  const std::int64_t firstLine = v.view.TopRow().line;
  ASSERT_EQ(firstLine, 49);
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap);
    v.view.SetWordWrap(wrap);
    EXPECT_EQ(v.view.SelStart(), start);
    EXPECT_EQ(v.view.SelLength(), v.view.Document().LineEnd(50) - start);
    EXPECT_EQ(v.view.CurrentSelection().caret, v.view.Document().LineEnd(50));
    EXPECT_EQ(v.view.TopRow().line, firstLine);
    EXPECT_EQ(v.view.TopRow().start, v.view.Document().LineStart(firstLine));
  }
}

// Page Down and the scroll bar stop with the last row at the bottom of the view; a text shorter
// than the view does not scroll at all.
TEST(TextView, ScrollingStopsWithTheLastRowAtTheBottom) {
  for (const bool wrap : {false, true}) {
    SCOPED_TRACE(wrap);
    ShownView v(wrap, {300, 200});
    std::string text;
    for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
    v.view.SetText(text + "last");
    QScrollBar* bar = v.view.verticalScrollBar();
    const int rows = bar->pageStep();
    ASSERT_GT(rows, 3);
    for (int i = 0; i < 30; ++i) QTest::keyClick(&v.view, Qt::Key_PageDown);
    EXPECT_EQ(v.view.SelStart(), v.view.TextLength());
    EXPECT_EQ(v.view.TopRow().line, 61 - rows);
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_EQ(bar->maximum(), 61 - rows);
    QTest::keyClick(&v.view, Qt::Key_PageUp);
    EXPECT_EQ(v.view.TopRow().line, 61 - 2 * rows + 1);
    bar->setValue(bar->maximum());
    EXPECT_EQ(v.view.TopRow().line, 61 - rows);
    // Text taken away at the end brings the view back down to it.
    v.view.SetSelection(v.view.Document().LineStart(40), 1 << 20);
    v.view.deleteSelection();
    EXPECT_EQ(v.view.TopRow().line, std::max(0, 41 - rows));
    v.view.SetText("one\r\ntwo");
    QTest::keyClick(&v.view, Qt::Key_PageDown);
    EXPECT_EQ(v.view.TopRow().line, 0);
    EXPECT_EQ(bar->maximum(), 0);
  }
}

// End and Shift+End on a wrapped row reach its end: a row broken inside a word is reached whole
// and the caret is drawn at its end; a row broken after a blank stops before that blank.
TEST(TextView, EndReachesTheEndOfAWrappedRow) {
  ShownView v(true, {300, 200});
  v.view.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
  v.view.SetText(std::string(300, 'x') + "\r\nwords and more words and more words and more words and more");
  ViewLayout& layout = v.view.Layout();
  const Row first = layout.FirstRow(0);
  ASSERT_LT(first.end, 300);
  QTest::keyClick(&v.view, Qt::Key_End, Qt::ShiftModifier);
  EXPECT_EQ(v.view.SelStart(), 0);
  EXPECT_EQ(v.view.SelLength(), first.end);
  // Drawn at the end of the first row, not at the start of the second.
  const QRect caret = v.view.CaretRect();
  const QRect firstChar = v.view.CharacterRect(0);
  EXPECT_EQ(caret.top(), firstChar.top());
  EXPECT_NEAR(caret.left(), firstChar.left() + layout.XOf(first, first.end), 1);
  // Down keeps that column, to the end of the next row; Home goes to the start of the row the
  // caret is shown on.
  QTest::keyClick(&v.view, Qt::Key_End);
  QTest::keyClick(&v.view, Qt::Key_Down);
  const Row next = layout.RowAt(first.end);
  EXPECT_EQ(v.view.SelStart(), next.end);
  QTest::keyClick(&v.view, Qt::Key_Home);
  EXPECT_EQ(v.view.SelStart(), first.end);
  EXPECT_GT(v.view.CaretRect().top(), firstChar.top());
  QTest::keyClick(&v.view, Qt::Key_Up);
  EXPECT_EQ(v.view.SelStart(), 0);
  QTest::keyClick(&v.view, Qt::Key_End);
  Type(v.view, "Z");
  EXPECT_EQ(v.view.Text().substr(size_t(first.end - 1), 3), "xZx");
  // A row broken after a blank: End stops before the blank that hangs past the edge.
  const std::int64_t second = v.view.Document().LineStart(1);
  v.view.SetSelection(second, 0);
  const Row wordRow = layout.RowAt(second);
  ASSERT_LT(wordRow.end, v.view.Document().LineEnd(1));
  ASSERT_EQ(v.view.Document().At(wordRow.end - 1), ' ');
  QTest::keyClick(&v.view, Qt::Key_End);
  EXPECT_EQ(v.view.SelStart(), wordRow.end - 1);
}

// A double click then a drag selects whole words; a triple click then a drag whole lines. The
// word or line first clicked stays selected whichever way the mouse goes.
TEST(TextView, DragAfterDoubleOrTripleClickExtendsByWordsOrLines) {
  ShownView v;
  v.view.SetText("alpha beta gamma\r\nsecond line\r\nthird line");
  QWidget* vp = v.view.viewport();
  const auto at = [&](std::int64_t pos) { return v.view.CharacterRect(pos).center(); };
  const auto drag = [&](QPoint to) {
    QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
  };
  struct Case {
    int clicks;
    std::int64_t clickAt, dragTo;
    std::int64_t anchor, caret;
  };
  const Case cases[] = {
      {2, 7, 13, 6, 16},   // beta -> into gamma: "beta gamma"
      {2, 7, 1, 10, 0},    // beta -> into alpha: "alpha beta", anchored after beta
      {3, 20, 33, 18, 41},  // second line -> into the third: both lines whole
      {3, 20, 2, 31, 0},   // second line -> into the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dragTo);
    QTest::qWait(QApplication::doubleClickInterval() + 50);  // a fresh click count
    const QPoint p = at(c.clickAt);
    for (int i = 0; i < c.clicks; ++i) {
      QTest::mousePress(vp, Qt::LeftButton, {}, p);
      if (i + 1 < c.clicks) QTest::mouseRelease(vp, Qt::LeftButton, {}, p);
    }
    drag(at(c.dragTo));
    EXPECT_EQ(v.view.CurrentSelection().anchor, c.anchor);
    EXPECT_EQ(v.view.CurrentSelection().caret, c.caret);
    drag(p);  // back onto the unit clicked: only it stays selected
    EXPECT_EQ(v.view.SelLength(), c.clicks == 2 ? 4 : 13);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, p);
  }
}

// In overwrite mode the block caret shows the character under it inverted.
TEST(TextView, OverwriteCaretShowsTheCharacterInverted) {
  ShownView v;
  v.view.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 20));
  v.view.SetText("W");
  v.view.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&v.view));
  ASSERT_TRUE(v.view.hasFocus());
  QTest::keyClick(&v.view, Qt::Key_Insert);
  QTest::keyClick(&v.view, Qt::Key_End);
  QTest::keyClick(&v.view, Qt::Key_Home);  // the caret blinks on anew
  const QRect caret = v.view.CaretRect();
  ASSERT_GT(caret.width(), 5);  // the block caret of overwrite mode
  const QImage shot = v.view.viewport()->grab().toImage();
  const QColor text = v.view.palette().color(QPalette::Active, QPalette::Text);
  const QColor base = v.view.palette().color(QPalette::Active, QPalette::Base);
  int inText = 0, inBase = 0;
  for (int y = caret.top(); y <= caret.bottom(); ++y)
    for (int x = caret.left(); x <= caret.right(); ++x) {
      inText += shot.pixelColor(x, y) == text;
      inBase += shot.pixelColor(x, y) == base;
    }
  EXPECT_GT(inText, caret.width() * 2);  // the block
  EXPECT_GT(inBase, 10);                 // the W inside it
}

// The view scrolls sideways only as far as the caret needs, and back to the start once the
// caret's line fits.
TEST(TextView, HorizontalScrollFollowsTheCaretLine) {
  ShownView v(false, {300, 200});
  const std::string shortLine(size_t(150 / v.view.Layout().Glyphs().Advance('w')), 'w');
  v.view.SetText(std::string(400, 'w') + "\r\n" + shortLine + "\r\n" + std::string(60, 'w'));
  QScrollBar* bar = v.view.horizontalScrollBar();
  QTest::keyClick(&v.view, Qt::Key_End);
  ASSERT_GT(bar->value(), 0);
  QTest::keyClick(&v.view, Qt::Key_Down);  // to the end of the short line: it fits
  EXPECT_EQ(v.view.SelStart(), 402 + std::int64_t(shortLine.size()));
  EXPECT_EQ(bar->value(), 0);
  QTest::keyClick(&v.view, Qt::Key_Up);
  QTest::keyClick(&v.view, Qt::Key_End);
  QTest::keyClick(&v.view, Qt::Key_Down);
  QTest::keyClick(&v.view, Qt::Key_Down);
  QTest::keyClick(&v.view, Qt::Key_End);
  // A line a little wider than the view: scrolled just enough to show its end.
  const Row row = v.view.Layout().RowAt(v.view.SelStart());
  const qreal right = v.view.Layout().XOf(row, row.end);
  const QRect caret = v.view.CaretRect();
  EXPECT_LE(caret.right(), v.view.viewport()->width());
  EXPECT_GE(caret.right(), v.view.viewport()->width() - 10);
  EXPECT_NEAR(bar->value(), right + 2 - (v.view.viewport()->width() - 8), 2);
  // While the caret stays in view, the view stays where it is, even scrolled past the line's end.
  const int scrolled = bar->value() + 100;
  bar->setValue(scrolled);
  ASSERT_EQ(bar->value(), scrolled);
  for (int i = 0; i < 5; ++i) QTest::keyClick(&v.view, Qt::Key_Left);
  EXPECT_EQ(bar->value(), scrolled);
  QTest::keyClick(&v.view, Qt::Key_Home);
  EXPECT_EQ(bar->value(), 0);
}

// The example of the fault as a user meets it: a lone CR copied, pasted at the end of a line
// that ends in a lone LF, then a letter typed.
TEST(TextView, TypingAfterAPastedCrBeforeAnLfGoesBeforeTheLineBreak) {
  ShownView v;
  v.view.SetText("x\ry\r\na\nb");
  v.view.SetSelection(1, 1);
  v.view.copy();
  v.view.SetSelection(5, 0);  // line "a"
  QTest::keyClick(&v.view, Qt::Key_End);
  QTest::keyClick(&v.view, Qt::Key_V, Qt::ControlModifier);
  QTest::keyClicks(&v.view, "Z");
  EXPECT_EQ(v.view.Text(), "x\ry\r\naZ\r\nb");
  QTest::keyClick(&v.view, Qt::Key_Backspace);
  QTest::keyClick(&v.view, Qt::Key_Delete);
  EXPECT_EQ(v.view.Text(), "x\ry\r\nab");
}

TEST(TextMotion, ApostrophesBetweenLettersAndPointsBetweenDigitsBelongToTheWord) {
  struct Case {
    std::string text;
    std::int64_t at;
    std::int64_t from, to;  // the word a double click at `at` selects
  };
  const Case cases[] = {
      {"say don't stop", 5, 4, 9},
      {"rock'n'roll!", 1, 0, 11},
      {"'quoted'", 3, 1, 7},           // quotes around a word are not part of it
      {"it's'", 0, 0, 4},              // nor a trailing one
      {"v 12.5 kg", 3, 2, 6},
      {"1.2.3", 0, 0, 5},
      {"end.Next", 1, 0, 3},           // a point between letters ends a sentence
      {"3.x", 0, 0, 1},
      {"x 12. y", 3, 2, 4},
      {"\xF3\x92\xE1\xE3\xE1\xF0\xFE", 0, 0, 7},  // Greek with the typographic apostrophe
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextDocument doc;
    doc.Assign(c.text);
    std::int64_t from = -1, to = -1;
    TextMotion::WordAround(doc, c.at, &from, &to);
    EXPECT_EQ(from, c.from);
    EXPECT_EQ(to, c.to);
    // Ctrl+Right from the word's start passes all of it (and the blanks after it); Ctrl+Left
    // from its end comes back to its start.
    const std::int64_t next = TextMotion::NextWord(doc, c.from);
    EXPECT_GE(next, c.to);
    EXPECT_TRUE(next == c.to || doc.At(c.to) == ' ');
    EXPECT_EQ(TextMotion::PreviousWord(doc, c.to), c.from);
  }
}

// Undo takes back typing a word, a line or a burst at a time. The script: letters typed, "\n"
// Enter, "\b" Backspace, "~" a pause of a second and a half; keys come 100 ms apart.
TEST(TextView, UndoStepsEndAtLineBreaksWordsAndPauses) {
  struct Case {
    const char* script;
    std::vector<std::string> afterEachUndo;
  };
  const Case cases[] = {
      {"abc def\nghi", {"abc def\r\n", "abc ", ""}},
      {"ab  cd", {"ab  ", ""}},
      {"abc\n\nd", {"abc\r\n\r\n", "abc\r\n", ""}},
      {"ab~cd", {"ab", ""}},
      {"abcd\b\b", {"abcd", ""}},
      {"abcd\b~\b", {"abc", "abcd", ""}},
      {"ab\bcd", {"a", "ab", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    ShownView v;
    std::int64_t now = 0;
    v.view.SetEditClock([&now] { return now; });
    v.view.SetText("");
    for (const char* p = c.script; *p; ++p) {
      now += *p == '~' ? 1500 : 100;
      if (*p == '\n')
        QTest::keyClick(&v.view, Qt::Key_Return);
      else if (*p == '\b')
        QTest::keyClick(&v.view, Qt::Key_Backspace);
      else if (*p != '~')
        Type(v.view, QString(QChar(*p)));
    }
    for (const std::string& expected : c.afterEachUndo) {
      v.view.undo();
      EXPECT_EQ(v.view.Text(), expected);
    }
    EXPECT_FALSE(v.view.CanUndo());
  }
}

// The primary selection is read only when asked for. It follows its text until that changes;
// then a small one keeps its bytes and a large one is withdrawn; and it offers nothing while the
// view says its text is not to be offered.
TEST(PrimaryOffer, GivesTheRangeWhenAskedAndNothingOnceWithdrawnOrBarred) {
  TextDocument doc;
  bool allowed = true;
  PrimaryOffer offer(doc, [&allowed] { return allowed; });
  doc.onBeforeChange = [&offer] { offer.TextChanging(); };
  const QString bytesFormat = QString::fromLatin1(ViewClipboard::kBytesFormat);
  doc.Assign("one\r\ntwo\0"s);
  offer.Offer(2, 9);
  EXPECT_EQ(offer.text(), QStringLiteral("e\ntwo "));
  EXPECT_EQ(offer.data(bytesFormat), QByteArray("e\r\ntwo\0", 7));
  doc.Replace(0, 3, "ONE", Edit::Kind::Other, {}, {});  // kept as it was offered
  EXPECT_EQ(offer.text(), QStringLiteral("e\ntwo "));
  allowed = false;
  EXPECT_TRUE(offer.formats().isEmpty());
  EXPECT_FALSE(offer.hasText());
  EXPECT_TRUE(offer.data(bytesFormat).isEmpty());
  allowed = true;

  const std::string large(PrimaryOffer::kKeptLimit + 1, 'x');
  doc.Assign(large);
  offer.Offer(0, doc.Size());
  EXPECT_EQ(offer.data(bytesFormat).size(), qsizetype(large.size()));
  doc.Replace(0, 0, "y", Edit::Kind::Typing, {}, {});
  EXPECT_TRUE(offer.formats().isEmpty());
  EXPECT_FALSE(offer.hasText());
}

namespace {

// What assistive technology is told, through Qt's accessibility events.
struct HeardEvent {
  QAccessible::Event type;
  int a = -1, b = -1;  // the caret, or the selection's start and end
  QString removed;     // of a text removed
};
std::vector<HeardEvent> heard;

void Hear(QAccessibleEvent* event) {
  HeardEvent e{event->type(), -1, -1, {}};
  if (event->type() == QAccessible::TextCaretMoved)
    e.a = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
  if (event->type() == QAccessible::TextSelectionChanged) {
    e.a = static_cast<QAccessibleTextSelectionEvent*>(event)->selectionStart();
    e.b = static_cast<QAccessibleTextSelectionEvent*>(event)->selectionEnd();
  }
  if (event->type() == QAccessible::TextRemoved)
    e.removed = static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
  heard.push_back(e);
}

class Listening {
 public:
  Listening() : previous_(QAccessible::installUpdateHandler(Hear)) {
    test::SetAccessibilityActive(true);
    heard.clear();
  }
  ~Listening() {
    test::SetAccessibilityActive(false);
    QAccessible::installUpdateHandler(previous_);
    heard.clear();
  }
  static bool Heard(QAccessible::Event type, int a, int b = -1) {
    for (const HeardEvent& e : heard)
      if (e.type == type && e.a == a && e.b == b) return true;
    return false;
  }

 private:
  QAccessible::UpdateHandler previous_;
};

}  // namespace

// Selections made with the keyboard and the mouse are announced, and so is the caret after
// every kind of edit, where it ends up after it.
TEST(TextViewAccessible, SelectionsAndTheCaretAfterEveryEditAreAnnounced) {
  ShownView v;
  Listening listening;
  ASSERT_TRUE(QAccessible::isActive());
  v.view.SetText("alpha beta");
  v.view.SetSelection(0, 0);
  heard.clear();
  QTest::keyClick(&v.view, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_TRUE(Listening::Heard(QAccessible::TextSelectionChanged, 0, 6));
  EXPECT_TRUE(Listening::Heard(QAccessible::TextCaretMoved, 6));
  v.view.SetSelection(0, 0);
  heard.clear();
  QWidget* vp = v.view.viewport();
  const QPoint from = v.view.CharacterRect(1).center(), to = v.view.CharacterRect(8).center();
  QTest::mousePress(vp, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, to, vp->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
  QApplication::sendEvent(vp, &move);
  QTest::mouseRelease(vp, Qt::LeftButton, {}, to);
  EXPECT_TRUE(Listening::Heard(QAccessible::TextSelectionChanged, 1, 8));

  QApplication::clipboard()->setText(QStringLiteral("XY"));
  struct Step {
    const char* what;
    std::function<void()> run;
  };
  const Step steps[] = {
      {"typing", [&] { Type(v.view, QStringLiteral("q")); }},
      {"Backspace", [&] { QTest::keyClick(&v.view, Qt::Key_Backspace); }},
      {"Delete", [&] { QTest::keyClick(&v.view, Qt::Key_Delete); }},
      {"Enter", [&] { QTest::keyClick(&v.view, Qt::Key_Return); }},
      {"paste", [&] { QTest::keyClick(&v.view, Qt::Key_V, Qt::ControlModifier); }},
      {"undo", [&] { QTest::keyClick(&v.view, Qt::Key_Z, Qt::ControlModifier); }},
      {"redo", [&] { QTest::keyClick(&v.view, Qt::Key_Y, Qt::ControlModifier); }},
  };
  v.view.SetSelection(3, 0);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    heard.clear();
    const std::string before = v.view.Text();
    step.run();
    ASSERT_NE(v.view.Text(), before);
    ASSERT_FALSE(heard.empty());
    // The caret comes after the change of the text, at the caret's new place.
    EXPECT_EQ(heard.back().type, QAccessible::TextCaretMoved);
    EXPECT_EQ(heard.back().a, int(v.view.SelStart()));
  }
  // A screen reader says what Backspace took.
  v.view.SetText("ab\xE1");
  v.view.SetSelection(3, 0);
  heard.clear();
  QTest::keyClick(&v.view, Qt::Key_Backspace);
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard.front().type, QAccessible::TextRemoved);
  EXPECT_EQ(heard.front().removed, QStringLiteral("\u03b1"));
}

// Reading by line follows the rows on screen with Word Wrap on; reading by word goes on to the
// neighbouring word across blanks and line breaks, and ends at either end of the text.
TEST(TextViewAccessible, LinesAreRowsOnScreenAndWordsStepToTheirNeighbours) {
  ShownView v(true, {200, 300});
  const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa";
  v.view.SetText(words + "\r\nlast line");
  QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&v.view)->textInterface();
  ASSERT_NE(text, nullptr);
  const Row second = [&] {
    Row r = v.view.Layout().FirstRow(0);
    EXPECT_TRUE(v.view.Layout().Next(r));
    return r;
  }();
  ASSERT_EQ(second.line, 0) << "the first line must wrap";
  int start = -1, end = -1;
  text->textAtOffset(int(second.start) + 1, QAccessible::LineBoundary, &start, &end);
  EXPECT_EQ(start, int(second.start));
  // Up to where the next row starts: the last row of a line takes its line break along.
  Row third = second;
  ASSERT_TRUE(v.view.Layout().Next(third));
  EXPECT_EQ(end, int(third.start));
  text->textAtOffset(int(second.start) + 1, QAccessible::ParagraphBoundary, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, int(words.size()) + 2);

  // Word after word from the start, and back from the end: every word once, in order.
  std::vector<QString> forward{text->textAtOffset(0, QAccessible::WordBoundary, &start, &end)};
  for (int at = start;;) {
    const QString w = text->textAfterOffset(at, QAccessible::WordBoundary, &start, &end);
    if (w.isEmpty()) break;
    ASSERT_GT(start, at);
    forward.push_back(w);
    at = start;
  }
  const QStringList expected =
      QString::fromStdString(words + " last line").split(u' ', Qt::SkipEmptyParts);
  EXPECT_EQ(QStringList(forward.begin(), forward.end()), expected);
  std::vector<QString> backward;
  for (int at = text->characterCount();;) {
    const QString w = text->textBeforeOffset(at, QAccessible::WordBoundary, &start, &end);
    if (w.isEmpty()) break;
    ASSERT_LT(start, at);
    backward.insert(backward.begin(), w);
    at = start;
  }
  EXPECT_EQ(QStringList(backward.begin(), backward.end()), expected);
  // At the end of a line the word before is its last, the word after the next line's first;
  // at the start of a line, the other way round.
  const int lineEnd = int(words.size()), nextStart = lineEnd + 2;
  EXPECT_EQ(text->textBeforeOffset(lineEnd, QAccessible::WordBoundary, &start, &end),
            QStringLiteral("kappa"));
  EXPECT_EQ(text->textAfterOffset(lineEnd, QAccessible::WordBoundary, &start, &end),
            QStringLiteral("last"));
  EXPECT_EQ(text->textBeforeOffset(nextStart, QAccessible::WordBoundary, &start, &end),
            QStringLiteral("kappa"));
  EXPECT_EQ(text->textAfterOffset(nextStart, QAccessible::WordBoundary, &start, &end),
            QStringLiteral("line"));
}

// A screen reader reads a line run by run of its text attributes, each from the run that holds
// the offset it stands at to where that run ends. The whole text is one run: every line is read
// to its last character ("Third lin" was read while each offset gave an empty run), in either
// encoding, and the run tells the font and colours the text is drawn in.
TEST(TextViewAccessible, OneRunOfAttributesHoldsEveryOffsetSoLinesAreReadWhole) {
  struct Case {
    const char* what;
    TextEncoding encoding;
    std::string text;
  };
  const Case cases[] = {
      {"Windows-1253", TextEncoding::Windows1253, "First line\r\nSecond line\nThird line"},
      {"UTF-8", TextEncoding::Utf8, "\xCE\xB1\xCE\xB2\xCE\xB3 \xF0\x9F\x98\x80 end\nlast"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShownView v;
    v.view.SetEncoding(c.encoding);
    v.view.SetText(c.text);
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(&v.view)->textInterface();
    const int count = text->characterCount();
    for (int lineStart = 0; lineStart < count;) {
      int start = -1, end = -1;
      const QString line = text->textAtOffset(lineStart, QAccessible::LineBoundary, &start, &end);
      QString read;
      for (int at = start; at < end;) {
        int runStart = -1, runEnd = -1;
        text->attributes(at, &runStart, &runEnd);
        ASSERT_LE(runStart, at);
        ASSERT_GT(runEnd, at) << "an empty run at " << at;
        read += text->text(at, std::min(runEnd, end));
        at = std::min(runEnd, end);
      }
      EXPECT_EQ(read, line);
      lineStart = end;
    }
    int runStart = -1, runEnd = -1;
    text->attributes(count, &runStart, &runEnd);  // the caret after the last character
    EXPECT_EQ(std::make_pair(runStart, runEnd), std::make_pair(0, count));
    text->attributes(count + 1, &runStart, &runEnd);
    EXPECT_EQ(std::make_pair(runStart, runEnd), std::make_pair(-1, -1));
  }

  ShownView v;
  QFont font = v.view.font();
  font.setFamily(QStringLiteral("DejaVu Sans Mono"));
  font.setBold(true);
  v.view.setFont(font);
  QPalette palette = v.view.palette();
  palette.setColor(QPalette::Text, QColor(0x80, 0, 0));
  v.view.setPalette(palette);
  v.view.SetText("x");
  int start = -1, end = -1;
  const QString attributes =
      QAccessible::queryAccessibleInterface(&v.view)->textInterface()->attributes(0, &start, &end);
  for (const char* part : {"font-family:\"DejaVu Sans Mono\";", "font-weight:bold;",
                           "color:rgb(128,0,0);", "background-color:rgb("})
    EXPECT_TRUE(attributes.contains(QLatin1String(part))) << attributes.toStdString();
  EXPECT_FALSE(attributes.contains(QLatin1String("font-style"))) << attributes.toStdString();
}

TEST(TextViewAccessible, ScrollingToASubstringKeepsTheSelection) {
  ShownView v;
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r\n";
  v.view.SetText(text);
  v.view.SetSelection(2, 3);
  QAccessibleTextInterface* iface =
      QAccessible::queryAccessibleInterface(&v.view)->textInterface();
  const int line200 = int(text.find("line 200"));
  iface->scrollToSubstring(line200, line200 + 8);
  EXPECT_EQ(v.view.SelStart(), 2);
  EXPECT_EQ(v.view.SelLength(), 3);
  EXPECT_FALSE(v.view.CharacterRect(line200).isEmpty());
  EXPECT_TRUE(v.view.CharacterRect(2).isEmpty());
}

// Enter, a paste from another program and a paste of the view's own bytes write the line break
// the text already uses (its first), CR LF in a text that has none; a lone CR is a line of its
// own, so the caret row follows it.
TEST(TextView, EnterAndPasteWriteTheTextsOwnLineBreak) {
  struct Case {
    const char* what;
    std::string text;
    std::string enter, paste, pasteOwn;  // the text after each, caret at position 1
  };
  const Case cases[] = {
      {"LF", "ab\ncd", "a\nb\ncd", "ap\nq\nrb\ncd", "ax\ny\nz\nb\ncd"},
      {"CR LF", "ab\r\ncd", "a\r\nb\r\ncd", "ap\r\nq\r\nrb\r\ncd", "ax\r\ny\r\nz\r\nb\r\ncd"},
      {"CR", "ab\rcd", "a\rb\rcd", "ap\rq\rrb\rcd", "ax\ry\rz\rb\rcd"},
      {"mixed, LF first", "ab\ncd\r\ne\rf", "a\nb\ncd\r\ne\rf", "ap\nq\nrb\ncd\r\ne\rf",
       "ax\ny\nz\nb\ncd\r\ne\rf"},
      {"none", "abcd", "a\r\nbcd", "ap\r\nq\r\nrbcd", "ax\r\ny\r\nz\r\nbcd"},
  };
  ShownView v;
  // The view's own bytes on the clipboard: copied from a text with every kind of break.
  const auto copyOwn = [&v] {
    v.view.SetText("x\ry\r\nz\n");
    v.view.selectAll();
    v.view.copy();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    v.view.SetText(c.text);
    v.view.SetSelection(1, 0);
    QTest::keyClick(&v.view, Qt::Key_Return);
    EXPECT_EQ(v.view.Text(), c.enter);
    EXPECT_EQ(v.view.Document().LineOf(v.view.SelStart()), 1);
    QApplication::clipboard()->setText(QStringLiteral("p\rq\r\nr"));
    v.view.SetText(c.text);
    v.view.SetSelection(1, 0);
    v.view.paste();
    EXPECT_EQ(v.view.Text(), c.paste);
    copyOwn();
    v.view.SetText(c.text);
    v.view.SetSelection(1, 0);
    v.view.paste();
    EXPECT_EQ(v.view.Text(), c.pasteOwn);
  }
}

// Each kind of break ends a row the caret moves over: Down goes from line to line, End stops
// before the break, Right steps over it (a pair at once).
TEST(TextView, EveryKindOfBreakEndsARow) {
  ShownView v;
  v.view.SetText("ab\rcd\r\nef\ngh");
  v.view.SetSelection(0, 0);
  for (const std::int64_t start : {3, 7, 10}) {
    QTest::keyClick(&v.view, Qt::Key_Down);
    EXPECT_EQ(v.view.SelStart(), start);
  }
  v.view.SetSelection(0, 0);
  QTest::keyClick(&v.view, Qt::Key_End);
  EXPECT_EQ(v.view.SelStart(), 2);
  QTest::keyClick(&v.view, Qt::Key_Right);
  EXPECT_EQ(v.view.SelStart(), 3);
  v.view.SetSelection(5, 0);
  QTest::keyClick(&v.view, Qt::Key_Right);
  EXPECT_EQ(v.view.SelStart(), 7);  // over the pair at once
}
