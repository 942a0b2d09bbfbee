// The text view with a UTF-8 document: caret steps by grapheme cluster, editing keys, the
// clipboard, hit-testing, words, input methods, assistive technology and bytes that are no UTF-8.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include "support/AccessibilityOn.h"
#include "textview/widget/PrimaryOffer.h"
#include "textview/widget/TextView.h"
#include "textview/widget/TextViewAccessible.h"
#include "textview/widget/ViewClipboard.h"

using namespace kestrove;
using namespace std::string_literals;

namespace {

struct Utf8View {
  TextView view;
  explicit Utf8View(const std::string& text, bool wrap = false, QSize size = {500, 300}) {
    view.SetEncoding(TextEncoding::Utf8);
    view.resize(size);
    view.SetWordWrap(wrap);
    view.SetText(text);
    view.SetModified(false);
    view.show();
    view.setFocus();
  }
  void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(&view, Qt::Key(key), mods);
  }
  void Type(const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(&view, &press);
  }
};

struct ClusterCase {
  const char* name;
  std::string text;
  std::vector<std::int64_t> stops;  // every caret position Right reaches from the start
  QString plain;                    // what other programs get on the clipboard
};

const std::vector<ClusterCase>& Cases() {
  static const std::vector<ClusterCase> cases{
      {"precomposed", "caf\xC3\xA9", {0, 1, 2, 3, 5}, QStringLiteral("caf\u00e9")},
      {"decomposed", "cafe\xCC\x81", {0, 1, 2, 3, 6}, QStringLiteral("cafe\u0301")},
      {"greek",
       "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
       {0, 2, 4, 6, 8, 10, 12, 14, 16},
       QStringLiteral("\u039a\u03b1\u03bb\u03b7\u03bc\u03ad\u03c1\u03b1")},
      {"cjk", "\xE4\xB8\xAD\xE6\x96\x87", {0, 3, 6}, QStringLiteral("\u4e2d\u6587")},
      {"emoji and family",
       "\xF0\x9F\x98\x80\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
       {0, 4, 22},
       QString::fromUtf8("\xF0\x9F\x98\x80\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80"
                         "\x8D\xF0\x9F\x91\xA7")},
      {"hebrew", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", {0, 2, 4, 6, 8},
       QStringLiteral("\u05e9\u05dc\u05d5\u05dd")},
      // An emoji before Indic text: Qt's finder breaks it at every UTF-16 unit there.
      {"emoji beside Devanagari", "👍🏽 क्ष", {0, 8, 9, 18}, QStringLiteral("👍🏽 क्ष")},
      // A lone FF, a lead byte before ASCII, a sequence cut short at the end: one byte each.
      {"invalid", "a\xFF\xC3" "b\xE2\x82", {0, 1, 2, 3, 4, 5, 6},
       QStringLiteral("a\ufffd\ufffdb\ufffd\ufffd")},
  };
  return cases;
}

}  // namespace

// Right and Left stop at every cluster and nowhere else; Backspace and Delete take a whole
// cluster; a selection of everything goes to other programs as the same text and comes back
// as the same bytes.
TEST(Utf8View, CaretEditingKeysAndClipboardGoByCluster) {
  for (const ClusterCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    Utf8View v(c.text);
    std::vector<std::int64_t> right{v.view.SelStart()};
    for (size_t i = 0; i + 1 < c.stops.size(); ++i) {
      v.Key(Qt::Key_Right);
      right.push_back(v.view.SelStart());
    }
    EXPECT_EQ(right, c.stops);
    std::vector<std::int64_t> left{v.view.SelStart()};
    for (size_t i = 0; i + 1 < c.stops.size(); ++i) {
      v.Key(Qt::Key_Left);
      left.push_back(v.view.SelStart());
    }
    EXPECT_EQ(left, std::vector<std::int64_t>(c.stops.rbegin(), c.stops.rend()));

    v.view.SetSelection(std::int64_t(c.text.size()), 0);
    v.Key(Qt::Key_Backspace);
    EXPECT_EQ(v.view.Text(), c.text.substr(0, size_t(c.stops[c.stops.size() - 2])));
    v.view.undo();
    v.view.SetSelection(0, 0);
    v.Key(Qt::Key_Delete);
    EXPECT_EQ(v.view.Text(), c.text.substr(size_t(c.stops[1])));
    v.view.undo();

    v.view.selectAll();
    v.view.copy();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    EXPECT_EQ(mime->text(), c.plain);
    Utf8View other("");
    other.view.paste();
    EXPECT_EQ(other.view.Text(), c.text);
  }
}

// Clicking where a character is drawn puts the caret before it, and the drawn places of the
// clusters follow each other (right to left in Hebrew).
TEST(Utf8View, ClicksFindTheClusterDrawnThere) {
  for (const bool wrap : {false, true}) {
    for (const ClusterCase& c : Cases()) {
      SCOPED_TRACE(std::string(c.name) + (wrap ? " wrap" : ""));
      Utf8View v(c.text, wrap);
      const bool rtl = std::string(c.name) == "hebrew";
      int lastX = rtl ? INT_MAX : INT_MIN;
      for (size_t i = 0; i + 1 < c.stops.size(); ++i) {
        const QRect r = v.view.CharacterRect(c.stops[i]);
        ASSERT_FALSE(r.isEmpty());
        EXPECT_GT(r.width(), 1);
        if (rtl) {
          // In a right-to-left run the character lies left of its caret place.
          EXPECT_LT(r.left(), lastX);
          EXPECT_EQ(v.view.PositionAt(QPoint(r.left() + r.width() - 2, r.center().y())),
                    c.stops[i]);
        } else {
          EXPECT_GT(r.left(), lastX);
          EXPECT_EQ(v.view.PositionAt(QPoint(r.left() + 1, r.center().y())), c.stops[i]);
          EXPECT_EQ(v.view.PositionAt(QPoint(r.left() + r.width() - 2, r.center().y())),
                    c.stops[i + 1]);
        }
        lastX = r.left();
      }
    }
  }
}

// Typed and pasted text is written as UTF-8, and the bytes that are no UTF-8 stay as they were
// around it: the text saved is the text opened plus what was typed.
TEST(Utf8View, TypingKeepsBytesThatAreNoUtf8) {
  const std::string text = "a\xFF\xC3 b\r\n\xE2\x82";
  Utf8View v(text);
  QSignalSpy unheld(&v.view, &TextView::cannotHold);
  v.view.SetSelection(std::int64_t(text.size()), 0);
  v.Type(QStringLiteral("\u00e9\u4e2d\U0001F600"));
  v.view.SetSelection(0, 0);
  v.Type(QStringLiteral("\u03ac"));
  QApplication::clipboard()->setText(QStringLiteral("\u05e9\n"));
  v.view.paste();
  EXPECT_EQ(v.view.Text(), "\xCE\xAC\xD7\xA9\r\n" + text + "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80");
  EXPECT_EQ(unheld.count(), 0);
  while (v.view.CanUndo()) v.view.undo();
  EXPECT_EQ(v.view.Text(), text);
  EXPECT_FALSE(v.view.IsModified());
}

// Ctrl+Right steps over whole words of any script (accents written apart included), and a
// double click selects the word under it.
TEST(Utf8View, WordsHoldLettersOfEveryScriptAndTheirAccents) {
  const std::string text = "cafe\xCC\x81 \xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5, \xE4\xB8\xAD\xE6\x96\x87!";
  Utf8View v(text);
  std::vector<std::int64_t> stops;
  for (int i = 0; i < 4; ++i) {
    v.Key(Qt::Key_Right, Qt::ControlModifier);
    stops.push_back(v.view.SelStart());
  }
  EXPECT_EQ(stops, (std::vector<std::int64_t>{7, 17, 19, 25}));
  const QRect r = v.view.CharacterRect(9);
  QTest::mouseClick(v.view.viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(v.view.viewport(), Qt::LeftButton, {}, r.center());
  EXPECT_EQ(v.view.SelStart(), 7);
  EXPECT_EQ(v.view.SelLength(), 10);
}

// Input methods and screen readers count UTF-16 units, not bytes.
TEST(Utf8View, InputMethodsAndScreenReadersCountCharacters) {
  test::SetAccessibilityActive(true);
  struct Off {
    ~Off() { test::SetAccessibilityActive(false); }
  } off;
  const std::string text = "\xCE\x9A\xCE\xB1\xCE\xBB \xF0\x9F\x98\x80x\r\n\xE4\xB8\xAD";
  Utf8View v(text);
  v.view.SetSelection(11, 0);  // after the emoji
  EXPECT_EQ(v.view.inputMethodQuery(Qt::ImSurroundingText).toString(),
            QString::fromUtf8("\xCE\x9A\xCE\xB1\xCE\xBB \xF0\x9F\x98\x80x"));
  EXPECT_EQ(v.view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 6);
  // A composed character replacing the one before the caret.
  QInputMethodEvent replace;
  replace.setCommitString(QStringLiteral("\u00e9"), -2, 2);
  QApplication::sendEvent(&v.view, &replace);
  EXPECT_EQ(v.view.Text(), "\xCE\x9A\xCE\xB1\xCE\xBB \xC3\xA9x\r\n\xE4\xB8\xAD");
  v.view.undo();

  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(&v.view);
  ASSERT_NE(a, nullptr);
  QAccessibleTextInterface* t = a->textInterface();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->characterCount(), 10);
  EXPECT_EQ(t->text(0, 3), QStringLiteral("\u039a\u03b1\u03bb"));
  EXPECT_EQ(t->text(4, 6), QString::fromUtf8("\xF0\x9F\x98\x80"));
  v.view.SetSelection(6, 0);
  EXPECT_EQ(t->cursorPosition(), 3);
  t->setCursorPosition(9);
  EXPECT_EQ(v.view.SelStart(), 14);
  int start = 0, end = 0;
  EXPECT_EQ(t->textAtOffset(4, QAccessible::CharBoundary, &start, &end),
            QString::fromUtf8("\xF0\x9F\x98\x80"));
  EXPECT_EQ(std::make_pair(start, end), std::make_pair(4, 6));
  EXPECT_EQ(t->textAtOffset(1, QAccessible::WordBoundary, &start, &end),
            QStringLiteral("\u039a\u03b1\u03bb"));
  a->editableTextInterface()->insertText(3, QStringLiteral("\u03ac"));
  EXPECT_EQ(v.view.Text().substr(0, 8), "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xAC");
}

// The primary selection and a drag carry the text as other programs read it, and this view's
// own bytes only into a document of the same encoding.
TEST(Utf8View, OtherProgramsAndTheOtherEncodingGetTheText) {
  const std::string text = "\xCE\xB1\xFF\xE4\xB8\xAD";
  Utf8View v(text);
  TextDocument doc;
  doc.Assign(text);
  PrimaryOffer offer(doc, nullptr);
  offer.SetEncoding(TextEncoding::Utf8);
  offer.Offer(0, std::int64_t(text.size()));
  EXPECT_EQ(offer.text(), QStringLiteral("\u03b1\ufffd\u4e2d"));
  EXPECT_EQ(offer.data(ViewClipboard::BytesFormat(TextEncoding::Utf8)),
            QByteArray::fromStdString(text));

  // Into a Windows-1253 document the text goes: Greek is held, CJK is refused whole.
  v.view.selectAll();
  v.view.copy();
  TextView legacy;
  QSignalSpy unheld(&legacy, &TextView::cannotHold);
  legacy.paste();
  EXPECT_EQ(legacy.Text(), "");
  ASSERT_EQ(unheld.count(), 1);
  EXPECT_EQ(unheld.front().front().toString(), QStringLiteral("\u03b1\ufffd\u4e2d"));
  v.view.SetSelection(0, 2);
  v.view.copy();
  legacy.paste();
  EXPECT_EQ(legacy.Text(), "\xE1");
}

// A long line without word wrap is shaped a stretch at a time; with word wrap rows end between
// clusters, never wider than the view unless one cluster is. Places and positions agree
// everywhere along the line.
TEST(Utf8View, LongLinesAndWrappedRowsKeepClustersWhole) {
  std::string line;
  const char* words[] = {"\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 ",
                         "cafe\xCC\x81 ", "\xE4\xB8\xAD\xE6\x96\x87",
                         "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9 ", "\xD7\xA9\xD7\x9C ",
                         "\xFF"};
  for (int i = 0; line.size() < 3 * ViewLayout::kLongLine; ++i) line += words[i % 6];
  for (const bool wrap : {false, true}) {
    SCOPED_TRACE(wrap ? "wrap" : "no wrap");
    Utf8View v(line, wrap);
    ViewLayout& layout = v.view.Layout();
    Row row = layout.FirstRow(0);
    std::int64_t covered = 0;
    int rows = 0;
    do {
      EXPECT_EQ(row.start, covered);
      covered = row.end;
      ++rows;
      if (wrap) {
        EXPECT_LE(layout.XOf(row, row.end), layout.WrapWidth() + 40);
      }
      // Every cluster start of the row maps back to itself from just right of where it is drawn
      // (the left-to-right ones).
      for (std::int64_t p = row.start; p < row.end;) {
        v.view.SetSelection(p, 0);
        v.Key(Qt::Key_Right);
        const std::int64_t next = std::min(row.end, v.view.SelStart());
        const unsigned char b = static_cast<unsigned char>(line[size_t(p)]);
        if (b < 0xD7 || b > 0xDF) {  // not Hebrew
          const qreal x = layout.XOf(row, p);
          EXPECT_EQ(layout.PosAt(row, x + 0.5), p) << "at " << p;
        }
        ASSERT_GT(next, p);
        p = next;
      }
    } while (layout.Next(row));
    EXPECT_EQ(covered, std::int64_t(line.size()));
    EXPECT_EQ(rows > 1, wrap);
  }
}

// Reading the same bytes in the other encoding changes how they are stepped through and laid
// out, never the bytes; what was laid out before is not reused.
TEST(Utf8View, SwitchingTheEncodingRereadsTheBytes) {
  const std::string text = "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xAC \xCE\xBA\xCE\xB1\xCE\xBB\xCE\xAC";
  TextView view;
  view.resize(400, 200);
  view.SetText(text);
  view.show();
  ViewLayout& layout = view.Layout();
  const Row row = layout.FirstRow(0);
  const qreal legacyWidth = layout.XOf(row, row.end);
  QTest::keyClick(&view, Qt::Key_Right);
  EXPECT_EQ(view.SelStart(), 1);
  view.SetEncoding(TextEncoding::Utf8);
  view.SetSelection(0, 0);
  QTest::keyClick(&view, Qt::Key_Right);
  EXPECT_EQ(view.SelStart(), 2);
  // Nine characters drawn now where there were seventeen.
  const qreal utf8Width = layout.XOf(row, row.end);
  EXPECT_LT(utf8Width, legacyWidth * 0.7);
  EXPECT_EQ(layout.PosAt(row, utf8Width + 10), std::int64_t(text.size()));
  view.SetEncoding(TextEncoding::Windows1253);
  EXPECT_DOUBLE_EQ(layout.XOf(row, row.end), legacyWidth);
  EXPECT_EQ(view.Text(), text);
}
