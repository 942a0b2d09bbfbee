// The status bar in the real window: columns and selections counted in characters as drawn, in
// both encodings and on lines of megabytes; the fields at any width, none of them cut; the
// overwrite mode and the zoom.
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "core/CodePage.h"
#include "forms/windows/StatusBar.h"
#include "forms/windows/StatusFit.h"
#include "forms/windows/TextZoom.h"
#include "lang/LangText.h"
#include "support/EditorFixture.h"

inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}

using namespace kestrove;
using Field = StatusFit::Field;

namespace {

class StatusBarTest : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    window->show();  // at the size a first start gives it
    Trigger("mnuViewStatusBar");
  }
  StatusBar& Bar() { return window->Status(); }
  QString Shown(Field field) {
    QCoreApplication::processEvents();
    QLabel* label = Bar().Label(field);
    return label->isVisible() ? label->text() : QString();
  }
  // What the field shows once any count going on in slices is done.
  QString Counted(Field field) {
    QElapsedTimer clock;
    clock.start();
    while (Shown(field).contains(u'…') && clock.elapsed() < 60000) QTest::qWait(1);
    return Shown(field);
  }
  void OpenBytes(const QString& name, const QByteArray& bytes) {
    QFile file(Path(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    Open(Path(name));
    // A large file is read in pieces after its first screen shows.
    QElapsedTimer clock;
    clock.start();
    while (window->Files().Loading() && clock.elapsed() < 60000) QTest::qWait(5);
    ASSERT_FALSE(window->Files().Loading());
  }
  void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Active(), Qt::Key(key), modifiers);
  }
};

// The line of the report: End shows the column after its 38 characters, not after its 55
// bytes, and a Find that selects "ΣΊΣΥΦΟΣ" shows 7 selected, not 14; in Windows-1253 one byte
// is one character; a tab after letters of two bytes goes to its stop.
TEST_F(StatusBarTest, ColumnsAndSelectionsCountCharactersAsDrawn) {
  struct Case {
    const char* what;
    QByteArray bytes;
    const char* endOfFirstLine;
    const char* find;
    const char* selected;
  };
  const QString greek = QStringLiteral("Καφές και **τσάι** — note.\r\nΣΊΣΥΦΟΣ\tκαι\r\n");
  const Bytes codePage = CodePage::Encode(greek);
  const Case cases[] = {
      {"UTF-8", "Καφές και **τσάι** — note. café, naïve\r\nΣΊΣΥΦΟΣ\tκαι\r\n", "Ln 1, Col 39",
       "ΣΊΣΥΦΟΣ", "7 selected"},
      {"UTF-8, accents as marks", "cafe\u0301 nai\u0308ve\r\nΣΊΣΥΦΟΣ\tκαι", "Ln 1, Col 11",
       "ΣΊΣΥΦΟΣ\tκαι", "11 selected"},
      {"Windows-1253", QByteArray(codePage.data(), qsizetype(codePage.size())), "Ln 1, Col 27",
       "ΣΊΣΥΦΟΣ", "7 selected"},
  };
  for (const Case& c : cases) {
    OpenBytes("line.txt", c.bytes);
    Active()->setFocus();
    Key(Qt::Key_End);
    EXPECT_EQ(Shown(Field::kPosition), c.endOfFirstLine) << c.what;
    Terms().findWhat = QString::fromUtf8(c.find);
    Active()->SetSelection(0, 0);
    Trigger("mnuEditFindNext");
    EXPECT_EQ(Shown(Field::kSelection), c.selected) << c.what;
    // The tab after "ΣΊΣΥΦΟΣ" reaches column 9.
    Active()->SetSelection(Active()->LineStart(1), 0);
    Key(Qt::Key_Right);
    for (int i = 0; i < 7; ++i) Key(Qt::Key_Right);
    EXPECT_EQ(Shown(Field::kPosition), "Ln 2, Col 9") << c.what;
  }
}

// A 5 MB line: the caret at its end is counted in slices (the window is not held meanwhile),
// then every move along it, and typing at it, is counted at once from the points kept.
TEST_F(StatusBarTest, ALongLineIsCountedOnceAndThenAtEveryMoveAtOnce) {
  QByteArray line;
  const QByteArray word = "καφές\t";  // 6 characters, 11 bytes; the tab keeps columns in eights
  while (line.size() < 5'000'000) line += word;
  const std::int64_t words = line.size() / word.size();
  OpenBytes("long.txt", line + "\nend");
  Active()->setFocus();
  Key(Qt::Key_End);
  EXPECT_EQ(Shown(Field::kPosition), QStringLiteral("Ln 1, Col …"));
  const QString atEnd = QStringLiteral("Ln 1, Col %1").arg(words * 8 + 1);
  EXPECT_EQ(Counted(Field::kPosition), atEnd);
  Key(Qt::Key_Left);
  EXPECT_EQ(Shown(Field::kPosition), QStringLiteral("Ln 1, Col %1").arg(words * 8 - 2));
  for (int i = 0; i < 6; ++i) Key(Qt::Key_Left);  // the word and the tab before it
  EXPECT_EQ(Shown(Field::kPosition), QStringLiteral("Ln 1, Col %1").arg(words * 8 - 10));
  Key(Qt::Key_End);
  QTest::keyClicks(Active(), "ab");
  EXPECT_EQ(Shown(Field::kPosition), QStringLiteral("Ln 1, Col %1").arg(words * 8 + 3));
  // The middle of the line, reached by a program (Go To, Find), is counted at once too.
  Active()->SetSelection(word.size() * (words / 2), 0);
  EXPECT_EQ(Shown(Field::kPosition), QStringLiteral("Ln 1, Col %1").arg(words / 2 * 8 + 1));
}

// Select All of 8 MB of UTF-8: "… selected" while the count goes on in slices, then the count;
// a selection that moves an end from there is counted from it at once.
TEST_F(StatusBarTest, ALargeSelectionIsCountedInSlicesAndBuiltOn) {
  QByteArray text;
  const QByteArray line = "Σίσυφος κυλά την πέτρα, café 👍🏽\r\n";  // 31 characters
  while (text.size() < 8'000'000) text += line;
  const std::int64_t lines = text.size() / line.size();
  OpenBytes("large.txt", text);
  window->resize(1200, 400);  // room for every field in full
  Active()->setFocus();
  Trigger("mnuEditSelectAll");
  EXPECT_EQ(Shown(Field::kSelection), QStringLiteral("… selected"));
  EXPECT_EQ(Counted(Field::kSelection), QStringLiteral("%1 selected").arg(lines * 31));
  Key(Qt::Key_Left, Qt::ShiftModifier);  // back over the last CR LF
  EXPECT_EQ(Shown(Field::kSelection), QStringLiteral("%1 selected").arg(lines * 31 - 1));
  Key(Qt::Key_Up, Qt::ShiftModifier);
  Key(Qt::Key_End, Qt::ShiftModifier);
  Key(Qt::Key_Left, Qt::ShiftModifier);  // back over the emoji with its skin tone
  EXPECT_EQ(Shown(Field::kSelection), QStringLiteral("%1 selected").arg(lines * 31 - 33));
}

// The fields share any width without one cut: at every width the caret's position shows, each
// field shows whole (its words may be fewer, never its numbers) and a wider window shows every
// field a narrower one does. Both languages, with every field there: a selection, the overwrite
// mode, a zoom, mixed line ends.
TEST_F(StatusBarTest, FieldsFitAnyWidthWithoutCuttingANumber) {
  QByteArray text = "x\r\ny\nz";
  text += QByteArray(1'234'560, 'a');
  OpenBytes("fit.txt", text);
  Active()->setFocus();
  Trigger("mnuEditSelectAll");
  Key(Qt::Key_Insert);
  window->Zoom().SetPercent(120);
  for (int language : {kEnglish, kGreek}) {
    window->SelectLanguage(language);
    std::vector<Field> wider;
    for (int width : {1400, 900, 640, 497, 380, 300, 220}) {
      window->resize(width, 300);
      const QString selection = Counted(Field::kSelection);
      std::vector<Field> shown;
      for (size_t i = 0; i < StatusFit::kFields; ++i) {
        QLabel* label = Bar().Label(Field(i));
        if (!label->isVisible()) continue;
        shown.push_back(Field(i));
        EXPECT_GE(label->width(), label->sizeHint().width())
            << width << " px: " << label->text().toStdString();
      }
      EXPECT_TRUE(Bar().lblPosition()->isVisible()) << width;
      EXPECT_TRUE(Bar().lblPosition()->text().contains(QStringLiteral("1234562"))) << width;
      if (!selection.isEmpty()) {
        EXPECT_TRUE(selection.contains(QStringLiteral("1234565"))) << width;
      }
      for (Field field : shown)
        EXPECT_TRUE(wider.empty() || std::count(wider.begin(), wider.end(), field)) << width;
      if (width == 1400) {
        EXPECT_EQ(shown.size(), StatusFit::kFields) << "language " << language;
      }
      // A first start's window shows the caret, the selection and whether the text is encrypted.
      if (width == 497) {
        EXPECT_FALSE(selection.isEmpty()) << "language " << language;
        EXPECT_TRUE(Bar().lblEncrypted()->isVisible()) << "language " << language;
      }
      wider = shown;
    }
  }
}

// Insert switches the view to typing over the text and back: "OVR" shows meanwhile, named in
// full for a screen reader; the zoom shows while it is not 100 %.
TEST_F(StatusBarTest, OverwriteAndZoomShowWhileOn) {
  Type("abc");
  Active()->setFocus();
  EXPECT_EQ(Shown(Field::kOverwrite), "");
  Key(Qt::Key_Insert);
  EXPECT_EQ(Shown(Field::kOverwrite), "OVR");
  EXPECT_EQ(Bar().Label(Field::kOverwrite)->accessibleName(),
            LangText(TextRow::kStatusOverwriteName, kEnglish));
  window->SelectLanguage(kGreek);
  EXPECT_EQ(Shown(Field::kOverwrite), "ΑΝΤ");
  Key(Qt::Key_Insert);
  EXPECT_EQ(Shown(Field::kOverwrite), "");

  EXPECT_EQ(Shown(Field::kZoom), "");
  Trigger("mnuViewZoomIn");
  EXPECT_EQ(Shown(Field::kZoom), "110%");
  Trigger("mnuViewZoomReset");
  EXPECT_EQ(Shown(Field::kZoom), "");
}

// The order in which fields give way: words first, then what matters least.
TEST(StatusFit, FieldsGiveWayInTurn) {
  std::array<StatusFit::Widths, StatusFit::kFields> widths{};
  widths[size_t(Field::kPosition)] = {100, 40};
  widths[size_t(Field::kSelection)] = {90, 60};
  widths[size_t(Field::kEncoding)] = {80, 50};
  widths[size_t(Field::kLineEnd)] = {100, 40};
  widths[size_t(Field::kFormat)] = {70, 70};
  widths[size_t(Field::kEncrypted)] = {80, 80};
  struct Case {
    int available;
    const char* shown;  // P S E L F C (encrypted), lower case when brief
  };
  const Case cases[] = {
      {520, "PSELFC"}, {519, "PSElFC"}, {459, "PSelFC"}, {400, "PselFC"},
      {399, "PselC"},  {329, "PseC"},   {289, "PsC"},    {239, "psC"},
      {179, "ps"},     {99, "p"},       {10, "p"},
  };
  for (const Case& c : cases) {
    const auto shown = StatusFit::Fit(widths, c.available, 0);
    std::string got;
    const std::pair<Field, char> letters[] = {
        {Field::kPosition, 'P'}, {Field::kSelection, 'S'}, {Field::kEncoding, 'E'},
        {Field::kLineEnd, 'L'},  {Field::kFormat, 'F'},    {Field::kEncrypted, 'C'}};
    for (auto [field, letter] : letters) {
      const StatusFit::Shown& s = shown[size_t(field)];
      if (s.shown) got += s.brief ? char(letter + 32) : letter;
    }
    EXPECT_EQ(got, c.shown) << c.available;
    EXPECT_FALSE(shown[size_t(Field::kZoom)].shown);  // nothing to show: width 0
  }
}

}  // namespace
