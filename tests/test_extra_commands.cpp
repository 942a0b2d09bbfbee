// Insert Time/Date, Font... and About as the main window runs them from its menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QFontDatabase>
#include <QLocale>
#include <QTest>
#include <set>

#include "core/CodePage.h"
#include "core/TimeDateStamp.h"
#include "textview/widget/TextView.h"
#include "forms/windows/MainWindow.h"
#include "support/FakePlatform.h"
#include "support/WindowActions.h"
#include "platform/TextFont.h"
#include "support/MemorySettingsStore.h"

using namespace kestrove;

namespace {

// Fixture for each test: it owns the editor state, the fake platform and the in-memory settings,
// and builds a main window over them. The window is declared last, so the three members it is
// built from already exist when it is constructed.
class ExtraCommandsTest : public ::testing::Test {
 protected:
  // An empty load argument starts every test on an untitled, empty document.
  void SetUp() override { window.Load({}); }

  TextView* Active() { return window.textView(); }

  // Presses F5 (through its menu item) and gives back every stamp it can have put in: one for
  // each second the press took.
  std::set<Bytes> PressF5() {
    // The clock is read before and after the menu item runs, and every second in between gets a
    // candidate stamp. For example, with from at 00.9 s and to at 01.1 s, the loop stops at 02.1
    // s: t takes 00.9 and 01.9, giving stamps for seconds 00 and 01. The extra second covers the
    // case where to's fraction is smaller than from's.
    const QDateTime from = QDateTime::currentDateTime();
    Action(window, "mnuEditTimeDate")->trigger();
    const QDateTime to = QDateTime::currentDateTime();
    std::set<Bytes> stamps;
    for (QDateTime t = from; t <= to.addSecs(1); t = t.addSecs(1))
      stamps.insert(CodePage::Encode(TimeDateStamp(t, QLocale::system())));
    return stamps;
  }

  // Whether `text` is `head`, one of `stamps`, then `tail`; the stamp found goes to `found`.
  static bool IsStamped(const Bytes& text, const Bytes& head, const std::set<Bytes>& stamps,
                        const Bytes& tail, Bytes* found = nullptr) {
    // The first matching stamp wins. When nothing matches, `found` is left untouched.
    for (const Bytes& stamp : stamps)
      if (text == head + stamp + tail) {
        if (found) *found = stamp;
        return true;
      }
    return false;
  }

  // The text is marked unmodified so that later IsModified checks see only the command under test.
  void Type(const Bytes& text) {
    Active()->SetText(text);
    Active()->SetModified(false);
  }

  EditorState state;
  FakePlatform platform;
  MemorySettingsStore settings;
  MainWindow window{state, platform, settings};
};

TEST_F(ExtraCommandsTest, StampReplacesTheSelectionLineBreaksIncluded) {
  Type("one\r\ntwo\r\nthree");
  // Start 2 with length 9 spans both CRLF pairs: e(1) + CRLF(2) + two(3) + CRLF(2) + t(1) = 9
  // bytes.
  Active()->SetSelection(2, 9);  // "e\r\ntwo\r\nt"
  const std::set<Bytes> stamps = PressF5();
  Bytes stamp;
  EXPECT_TRUE(IsStamped(Active()->Text(), "on", stamps, "hree", &stamp)) << Active()->Text();
  // The caret lands just after the inserted stamp, with nothing selected.
  EXPECT_EQ(Active()->SelStart(), 2 + std::int64_t(stamp.size()));
  EXPECT_EQ(Active()->SelLength(), 0);
}

TEST_F(ExtraCommandsTest, StampAtTheEndAndTwoStampsBackToBack) {
  Type("end\r\n");
  Active()->SetSelection(5, 0);
  const std::set<Bytes> first = PressF5();
  const Bytes afterFirst = Active()->Text();
  // This is an ASSERT because afterFirst becomes the expected head for the second stamp.
  ASSERT_TRUE(IsStamped(afterFirst, "end\r\n", first, ""));
  const std::set<Bytes> second = PressF5();
  // The second stamp directly behind the first: no blank between the date and the time.
  EXPECT_TRUE(IsStamped(Active()->Text(), afterFirst, second, "")) << Active()->Text();
  EXPECT_EQ(Active()->SelStart(), Active()->TextLength());
}

TEST_F(ExtraCommandsTest, StampInAnEmptyDocumentIsAnEditThatEnablesTheTextItems) {
  // These are the baseline checks: a fresh document is unmodified, and Save starts disabled.
  ASSERT_FALSE(state.ActiveText->IsModified());
  ASSERT_FALSE(Action(window, "mnuFileSave")->isEnabled());
  const std::set<Bytes> stamps = PressF5();
  EXPECT_TRUE(IsStamped(Active()->Text(), "", stamps, ""));
  EXPECT_TRUE(state.ActiveText->IsModified());
  // Each of these items must be enabled once the stamp has made the document non-empty and
  // modified.
  for (QAction* item : {Action(window, "mnuFileSave"), Action(window, "mnuFileSaveAs"), Action(window, "mnuEditPass"),
                        Action(window, "mnuEditFind"), Action(window, "mnuEditFindNext")})
    EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
}

TEST_F(ExtraCommandsTest, WithWordWrapTheStampSurvivesTheSwitchBack) {
  // Word wrap is turned on before any text is set, so the stamp is inserted into the wrapped view.
  Action(window, "mnuFormatWrap")->trigger();
  ASSERT_TRUE(Active()->WordWrap());
  Type("abc");
  Active()->SetSelection(1, 1);
  const std::set<Bytes> stamps = PressF5();
  Bytes stamp;
  ASSERT_TRUE(IsStamped(Active()->Text(), "a", stamps, "c", &stamp));
  // Switching wrap off must carry over both the stamped text and the modified flag.
  Action(window, "mnuFormatWrap")->trigger();
  ASSERT_FALSE(Active()->WordWrap());
  EXPECT_EQ(Active()->Text(), "a" + stamp + "c");
  EXPECT_TRUE(state.ActiveText->IsModified());
}

TEST_F(ExtraCommandsTest, CtrlZAfterTheStampOrWordWrapUndoesTheEditBeforeIt) {
  Type("abc");
  Active()->SetSelection(3, 0);
  QTest::keyClicks(Active(), "-def");  // one word: one undo step
  Active()->SetSelection(1, 1);
  const std::set<Bytes> stamps = PressF5();
  Bytes stamp;
  ASSERT_TRUE(IsStamped(Active()->Text(), "a", stamps, "c-def", &stamp));
  Action(window, "mnuFormatWrap")->trigger();
  // The stamp is one step; the word wrap switch is none.
  QTest::keyClick(Active(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Active()->Text(), "abc-def");
  // Undoing the stamp brings back the one-character selection it replaced.
  EXPECT_EQ(Active()->SelStart(), 1);
  EXPECT_EQ(Active()->SelLength(), 1);
  // The second undo removes the typed "-def" as a single step.
  QTest::keyClick(Active(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Active()->Text(), "abc");
  EXPECT_EQ(Active()->Text(), "abc");
  // Two redos reapply the typing and then the stamp, in that order.
  QTest::keyClick(Active(), Qt::Key_Y, Qt::ControlModifier);
  QTest::keyClick(Active(), Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Active()->Text(), "a" + stamp + "c-def");
}

TEST_F(ExtraCommandsTest, FontCancelChangesNothingAndOkStaysAcrossWrapSwitches) {
  // The lambda returns the family as the font database spells it, or an empty string when it is
  // not installed. The match ignores case.
  const QString serif = [] {
    for (const QString& family : QFontDatabase::families())
      if (family.compare(QLatin1String("DejaVu Serif"), Qt::CaseInsensitive) == 0) return family;
    return QString();
  }();
  if (serif.isEmpty()) GTEST_SKIP() << "needs DejaVu Serif (fonts-dejavu-core)";
  Type("some text");
  const FontChoice before = ReadFontChoice(*Active());
  const QFont fontBefore = window.textView()->font();
  const QPalette paletteBefore = window.textView()->palette();

  // A nullopt answer makes the fake font dialog act as cancelled, so nothing may change.
  platform.fontAnswers.push_back(std::nullopt);
  Action(window, "mnuFormatFont")->trigger();
  ASSERT_EQ(platform.fontRequests.size(), 1u);
  EXPECT_EQ(platform.fontRequests[0].name, before.name);  // opened on the view's font
  EXPECT_EQ(platform.fontRequests[0].size, before.size);
  EXPECT_EQ(window.textView()->font(), fontBefore);
  EXPECT_EQ(window.textView()->palette(), paletteBefore);
  EXPECT_FALSE(state.ActiveText->IsModified());

  FontChoice chosen;
  chosen.bold = true;
  chosen.italic = true;
  chosen.name = serif;
  chosen.size = 10.5f;
  chosen.underline = true;
  chosen.strikethrough = true;
  chosen.color = 0x00A0FF;  // orange: red 0xFF, green 0xA0
  // The second request is answered with the full choice. The document text and modified flag must
  // stay untouched, because a font is view formatting.
  platform.fontAnswers.push_back(chosen);
  Action(window, "mnuFormatFont")->trigger();
  EXPECT_FALSE(state.ActiveText->IsModified());
  EXPECT_EQ(Active()->Text(), "some text");
  // The checks run before each of three wrap switches, so the font and colour are verified after
  // zero, one and two toggles.
  for (int wrapSwitch = 0; wrapSwitch < 3; ++wrapSwitch) {
    const FontChoice now = ReadFontChoice(*window.textView());
    EXPECT_EQ(now.name, serif);
    EXPECT_EQ(now.size, 10.5f);
    EXPECT_TRUE(now.bold && now.italic && now.underline && now.strikethrough);
    // The colour value read as 0xBBGGRR gives red 0xFF, green 0xA0 and blue 0x00.
    EXPECT_EQ(window.textView()->palette().color(QPalette::Text), QColor(0xFF, 0xA0, 0x00));
    Action(window, "mnuFormatWrap")->trigger();
    EXPECT_FALSE(state.ActiveText->IsModified());
  }
  // The dialog opens on the chosen values next time, with or without word wrap.
  platform.fontAnswers.push_back(std::nullopt);
  Action(window, "mnuFormatFont")->trigger();
  // Three requests have been made by now: the cancelled one, the accepted one, and this one.
  ASSERT_EQ(platform.fontRequests.size(), 3u);
  EXPECT_EQ(platform.fontRequests[2].name, serif);
  EXPECT_EQ(platform.fontRequests[2].color, 0x00A0FF);
  EXPECT_EQ(platform.unexpected, 0);
}

TEST_F(ExtraCommandsTest, AboutShowsTheNameAndVersionAndTheWindowHasTheIcon) {
  // The fake platform records each about call as a pair: the first element is compared to the
  // name, and the second must start with "Version ".
  Action(window, "mnuHelpAbout")->trigger();
  ASSERT_EQ(platform.aboutCalls.size(), 1u);
  EXPECT_EQ(platform.aboutCalls[0].first, QStringLiteral("Kestrove"));
  EXPECT_TRUE(platform.aboutCalls[0].second.startsWith(QStringLiteral("Version ")));
  // The window icon must carry every one of these sizes, from the small 16 by 16 up to 256 by 256.
  const QList<QSize> sizes = window.windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
  EXPECT_TRUE(sizes.contains(QSize(256, 256)));  // the set drawn for the desktop as well
  // The about box changes nothing in the document.
  EXPECT_FALSE(state.ActiveText->IsModified());
}

}  // namespace
