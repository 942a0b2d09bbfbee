// The stored preferences on the main window: applied at start-up in their order, each bad value
// passed over alone, bounds kept within reach of a screen, and collected by the close with the
// position rule.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "textview/widget/TextView.h"
#include "forms/windows/MainWindow.h"
#include "support/FakePlatform.h"
#include "support/WindowActions.h"
#include "platform/MsgBoxStyle.h"
#include "platform/TextFont.h"
#include "platform/Twips.h"
#include "prefs/IniSettingsStore.h"
#include "prefs/PrefsText.h"
#include "prefs/StoredPreferences.h"
#include "support/FileFixtures.h"
#include "support/ThemePalette.h"

using namespace kestrove;

namespace {

// A window's position and size in twips, as move() and resize() take them.
BoundsTwips BoundsOf(const QWidget& w) {
  // Each value is converted on its own axis, since twips per pixel can differ between x and y.
  return {PixelsToTwipsX(w.x(), &w), PixelsToTwipsY(w.y(), &w), PixelsToTwipsX(w.width(), &w),
          PixelsToTwipsY(w.height(), &w)};
}

// Equal within the rounding to whole pixels.
void ExpectBoundsNear(const QWidget& w, const BoundsTwips& expected) {
  const BoundsTwips got = BoundsOf(w);
  // The width of one x-axis pixel in twips is the tolerance for all four values, covering the
  // rounding to whole pixels.
  const double px = PixelsToTwipsX(1, &w);
  EXPECT_NEAR(got.left, expected.left, px);
  EXPECT_NEAR(got.top, expected.top, px);
  EXPECT_NEAR(got.width, expected.width, px);
  EXPECT_NEAR(got.height, expected.height, px);
}

// The seven font values of a text area.
struct AreaFont {
  QString name;
  bool bold, italic;
  double size;
  bool underline, strikethrough;
  std::int32_t color;
  // Defaulted equality compares all seven fields, so EXPECT_EQ fails on any one that differs, and
  // PrintTo below shows them all.
  bool operator==(const AreaFont&) const = default;
};

// The colour comes from the palette's Text role, since a QFont carries no colour.
AreaFont FontOf(const TextView& area) {
  const QFont f = area.font();
  return {f.family(), f.bold(), f.italic(), f.pointSizeF(), f.underline(), f.strikeOut(),
          ColorValue(area.palette().color(QPalette::Text))};
}

void PrintTo(const AreaFont& f, std::ostream* os) {
  *os << f.name.toStdString() << " b" << f.bold << " i" << f.italic << " " << f.size << " u"
      << f.underline << " s" << f.strikethrough << " c" << f.color;
}

// Each test gets a temporary folder with a store on it; a Run builds a window over a store, either
// that one or one of its own.
class PreferencesWindowTest : public ::testing::Test {
 protected:
  // A window on `store`, started without a file.
  struct Run {
    // Members are built in declaration order, so state and platform exist before the window that
    // is given them; the fields must stay in this order.
    explicit Run(SettingsStore& store) : window(state, platform, store) {}
    EditorState state;
    FakePlatform platform;
    MainWindow window;
  };

  // The store the program writes for these values, everywhere unlike the defaults.
  static void StoreUnusualValues(SettingsStore& store) {
    // All fourteen values in one call, each unlike its default.
    store.WriteSettings("Sorrelwick", {{"Position & Size", "Left", "1500"},
                                          {"Position & Size", "Top", "1200"},
                                          {"Position & Size", "Width", "6000"},
                                          {"Position & Size", "Height", "4500"},
                                          {"Settings", "Wrap", "True"},
                                          {"Font settings", "Name", "DejaVu Serif"},
                                          {"Font settings", "Bold", "True"},
                                          {"Font settings", "Italic", "True"},
                                          {"Font settings", "Size", "12.5"},
                                          {"Font settings", "Underline", "True"},
                                          {"Font settings", "Strikethrough", "True"},
                                          {"Font settings", "Color", "3368601"},
                                          {"Settings", "Language", "1"},
                                          {"Settings", "HidePass", "0"}});
  }
  // The font the stored texts above should give: 12.5 points and colour 3368601.
  const AreaFont kUnusualFont{"DejaVu Serif", true, true, 12.5, true, true, 3368601};
  const BoundsTwips kUnusualBounds{1500, 1200, 6000, 4500};

  // Declared before settings, which takes its path when built.
  QTemporaryDir dir;
  IniSettingsStore settings{dir.path()};
};

}  // namespace

// A start shows every stored value, or the defaults where nothing is stored, and writes nothing.
TEST_F(PreferencesWindowTest, StartUpShowsTheStoredValuesOrTheDefaults) {
  struct Case {
    const char* what;
    bool stored;
    BoundsTwips bounds;
    AreaFont font;
    bool wrap;
    int language;
    bool hidePass;
  };
  // The defaults: bounds kDefaultBounds, a 10-point plain font in colour 0, no wrap, language 0
  // and passwords hidden.
  const Case cases[] = {
      {"an empty store: the defaults", false, kDefaultBounds,
       {"Lucida Console", false, false, 10, false, false, 0}, false, 0, true},
      {"every value stored", true, kUnusualBounds, kUnusualFont, true, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir home;
    IniSettingsStore store(home.path());
    if (c.stored) StoreUnusualValues(store);
    // Taken before the window exists and compared at the end, so a start that wrote anything would
    // show.
    const std::string before = ReadFileBytes(store.FilePathFor("Sorrelwick"));
    Run run(store);
    // Load with no file applies the stored preferences.
    run.window.Load({});
    ExpectBoundsNear(run.window, c.bounds);
    EXPECT_EQ(FontOf(*run.window.textView()), c.font);
    // Wrap is checked both on the menu item and on the text view, so the two must agree.
    EXPECT_EQ(Action(run.window, "mnuFormatWrap")->isChecked(), c.wrap);
    EXPECT_EQ(run.window.textView()->WordWrap(), c.wrap);
    EXPECT_EQ(run.state.ui.language, c.language);
    EXPECT_TRUE(LanguageItem(run.window, c.language)->isChecked());
    EXPECT_EQ(run.state.ui.hidePasswords, c.hidePass);
    EXPECT_EQ(ReadFileBytes(store.FilePathFor("Sorrelwick")), before);
  }
}

TEST_F(PreferencesWindowTest, WhatTheCloseStoresTheNextStartShows) {
  {
    Run run(settings);
    run.window.Load({});
    run.window.show();
    run.window.resize(TwipsToPixelsSize(6600, 5100, &run.window));
    run.window.move(TwipsToPixels(900, 750, &run.window));
    // Lets pending move and resize events run, so the window takes its new bounds before they are
    // written.
    QTest::qWait(0);
    // The colour 0x0000FF is stored as its decimal value, 255.
    FontChoice font{true, false, QStringLiteral("DejaVu Sans"), 10.5f, false, true, 0x0000FF};
    ApplyFontChoice(*run.window.textView(), font);
    Action(run.window, "mnuFormatWrap")->trigger();
    LanguageItem(run.window, 1)->trigger();
    run.state.ui.hidePasswords = false;
    // The same write a close makes, called directly.
    run.window.WritePreferences();
  }
  // The names as written, with the size in the user's form.
  const QString size = PrefsText::FormatFontSize(10.5, QLocale());
  EXPECT_EQ(settings.ReadSetting("Sorrelwick", "Font settings", "Size", {}), size);
  EXPECT_EQ(settings.ReadSetting("Sorrelwick", "Settings", "Wrap", {}), "True");
  EXPECT_EQ(settings.ReadSetting("Sorrelwick", "Font settings", "Color", {}), "255");

  // A fresh window on the same store, showing what the first one wrote.
  Run next(settings);
  next.window.Load({});
  ExpectBoundsNear(next.window, {900, 750, 6600, 5100});
  const AreaFont expected{"DejaVu Sans", true, false, 10.5, false, true, 255};
  EXPECT_EQ(FontOf(*next.window.textView()), expected);
  EXPECT_TRUE(Action(next.window, "mnuFormatWrap")->isChecked());
  EXPECT_EQ(next.state.ui.language, 1);
  EXPECT_FALSE(next.state.ui.hidePasswords);
}

// The stored colour under a dark theme: a file without it (nothing chosen yet) and the -1 this
// version writes follow the theme, and the close writes -1 again; the 0 an older version wrote
// for black is black still, on a background it reads on.
TEST_F(PreferencesWindowTest, AColourNeverChosenFollowsTheThemeAndAStoredOneStaysReadable) {
  // A darker palette for the application, in force for this test's scope.
  test::ScopedAppPalette theme(test::DarkerPalette());
  struct Case {
    const char* stored;  // nullptr: no Color key
    QColor text, background;
    const char* written;
  };
  // Without a key, or with -1, the text is white on the theme's background and -1 is written back;
  // 0 stays black on a white background; 16777215 is shown white on the theme's background.
  const Case cases[] = {
      {nullptr, Qt::white, QColor(0x3D, 0x3D, 0x3D), "-1"},
      {"-1", Qt::white, QColor(0x3D, 0x3D, 0x3D), "-1"},
      {"0", Qt::black, Qt::white, "0"},
      {"16777215", Qt::white, QColor(0x3D, 0x3D, 0x3D), "16777215"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "no Color key");
    QTemporaryDir home;
    IniSettingsStore store(home.path());
    // Size is written first so the file exists even in the case without a Color key.
    ASSERT_TRUE(store.WriteSetting("Sorrelwick", "Font settings", "Size", "11"));
    if (c.stored) {
      ASSERT_TRUE(store.WriteSetting("Sorrelwick", "Font settings", "Color", c.stored));
    }
    Run run(store);
    run.window.Load({});
    const QPalette shown = run.window.textView()->palette();
    EXPECT_EQ(shown.color(QPalette::Text), c.text);
    EXPECT_EQ(shown.color(QPalette::Base), c.background);
    // The close writes back the stored value, or -1 where none was stored.
    run.window.WritePreferences();
    EXPECT_EQ(store.ReadSetting("Sorrelwick", "Font settings", "Color", {}), c.written);
  }
}

// Every value but the spoiled one is applied, and the spoiled property keeps what the window had
// before Load.
TEST_F(PreferencesWindowTest, EachBadValueLeavesOnlyItsOwnPropertyAsItWas) {
  struct Case {
    const char* section;
    const char* key;
    const char* text;
  };
  // Both -1 and 16777216 are refused as a Color here, one below and one above what the text colour
  // is read from.
  const Case cases[] = {
      {"Position & Size", "Top", "high"}, {"Position & Size", "Width", "-5"},
      {"Settings", "Wrap", "sometimes"},  {"Settings", "HidePass", "7"},
      {"Font settings", "Name", ""},      {"Font settings", "Bold", "heavy"},
      {"Font settings", "Italic", "?"},   {"Font settings", "Size", "0"},
      {"Font settings", "Underline", "no"}, {"Font settings", "Strikethrough", "2.5"},
      {"Font settings", "Color", "-1"},   {"Font settings", "Color", "16777216"},
  };
  for (const Case& bad : cases) {
    SCOPED_TRACE(std::string(bad.key) + "=" + bad.text);
    QTemporaryDir home;
    IniSettingsStore store(home.path());
    // All fourteen unusual values first, then the one key overwritten with its bad text.
    StoreUnusualValues(store);
    ASSERT_TRUE(store.WriteSetting("Sorrelwick", bad.section, bad.key, bad.text));

    Run run(store);
    // Bounds and font before Load are what the window has by itself; a bad value must leave its
    // property at these.
    const BoundsTwips before = BoundsOf(run.window);
    const AreaFont untouched = FontOf(*run.window.textView());
    run.window.Load({});

    const QString key = bad.key;
    const bool bound = QString(bad.section) == "Position & Size";
    // One bad bound keeps all four bounds as they were, since they are applied together.
    ExpectBoundsNear(run.window, bound ? before : kUnusualBounds);
    AreaFont expected = kUnusualFont;
    if (key == "Name") expected.name = untouched.name;
    if (key == "Bold") expected.bold = untouched.bold;
    if (key == "Italic") expected.italic = untouched.italic;
    if (key == "Size") expected.size = untouched.size;
    if (key == "Underline") expected.underline = untouched.underline;
    if (key == "Strikethrough") expected.strikethrough = untouched.strikethrough;
    if (key == "Color") expected.color = untouched.color;
    EXPECT_EQ(FontOf(*run.window.textView()), expected);
    EXPECT_EQ(Action(run.window, "mnuFormatWrap")->isChecked(), key != "Wrap");
    // A bad HidePass leaves passwords hidden, while the stored 0 shows them; no case spoils
    // Language, so it is always 1.
    EXPECT_EQ(run.state.ui.hidePasswords, key == "HidePass");
    EXPECT_EQ(run.state.ui.language, 1);
  }
}

// Stored bounds that lie wholly off the screen's available area are dropped for kDefaultBounds.
TEST_F(PreferencesWindowTest, BoundsOutsideEveryScreenOpenAtTheDefaults) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget probe;
  // One pixel past the right edge of the available area, in twips.
  const double right = PixelsToTwipsX(screen.right() + 1, &probe);
  struct Case {
    const char* what;
    BoundsTwips stored;
    bool onScreen;
  };
  const Case cases[] = {
      {"far right", {right + 3000, 600, 6000, 4500}, false},
      {"far left", {-20000, 600, 6000, 4500}, false},
      {"below", {600, PixelsToTwipsY(screen.bottom() + 1, &probe) + 15, 6000, 4500}, false},
      {"absurdly far", {1e12, 1e12, 6000, 4500}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QTemporaryDir home;
    IniSettingsStore store(home.path());
    const QLocale locale;
    // Left and Top as singles, Width and Height as whole numbers, the forms the close writes.
    store.WriteSettings("Sorrelwick",
                        {{"Position & Size", "Left", PrefsText::FormatSingle(float(c.stored.left), locale)},
                         {"Position & Size", "Top", PrefsText::FormatSingle(float(c.stored.top), locale)},
                         {"Position & Size", "Width", PrefsText::FormatInt(std::int64_t(c.stored.width))},
                         {"Position & Size", "Height", PrefsText::FormatInt(std::int64_t(c.stored.height))}});
    Run run(store);
    run.window.Load({});
    ExpectBoundsNear(run.window, c.onScreen ? c.stored : kDefaultBounds);
  }
}

// Stored bounds that reach past the screen's available area: the window is shrunk to fit and
// moved as little as possible to lie wholly within it, so its title bar and buttons stay in
// reach. Both the stored and the expected rectangle are in pixels, from the available area `a`.
struct FitCase {
  const char* name;
  // Builds the stored rectangle from the available area.
  QRect (*stored)(const QRect& a);
  // Builds the expected rectangle from the available area and the stored one.
  QRect (*expected)(const QRect& a, const QRect& stored);
};
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

// Only the stored rectangle's parts that lie outside the area change; size is cut only where it
// cannot fit.
const FitCase kFitCases[] = {
    // Width=32767 and Height=32767 twips, the largest the store keeps.
    {"LargestStoredSize",
     [](const QRect& a) { return QRect(a.topLeft() + QPoint(34, 34), QSize(2184, 2184)); },
     [](const QRect& a, const QRect&) { return a; }},
    {"WiderThanTheScreen",
     [](const QRect& a) { return QRect(a.left(), a.top() + 30, a.width() + 300, 200); },
     [](const QRect& a, const QRect& s) {
       // Too wide: cut to the area's width and put at its left edge, while top and height stay as
       // stored.
       return QRect(a.left(), s.top(), a.width(), s.height());
     }},
    {"RightEdgePastTheScreen",
     [](const QRect& a) { return QRect(a.right() - 100, a.top() + 40, 400, 300); },
     [](const QRect& a, const QRect& s) {
       // Moved left just far enough for its right edge to meet the area's: with an area from x 0
       // and 1920 wide, a 400-wide window starts at 1520.
       return QRect(a.left() + a.width() - s.width(), s.top(), s.width(), s.height());
     }},
    {"LeftEdgeBeforeTheScreen",
     [](const QRect& a) { return QRect(a.left() - 200, a.top() + 40, 400, 300); },
     [](const QRect& a, const QRect& s) {
       // Moved right to the area's left edge, with its size kept.
       return QRect(a.left(), s.top(), s.width(), s.height());
     }},
    {"BottomPastTheScreen",
     [](const QRect& a) { return QRect(a.left() + 40, a.bottom() - 100, 400, 300); },
     [](const QRect& a, const QRect& s) {
       // Moved up just far enough for its bottom edge to meet the area's, with left and size kept.
       return QRect(s.left(), a.top() + a.height() - s.height(), s.width(), s.height());
     }},
    {"Inside",
     [](const QRect& a) { return QRect(a.left() + 100, a.top() + 80, 400, 300); },
     [](const QRect&, const QRect& s) { return s; }},
};

class BoundsFitTest : public PreferencesWindowTest,
                      public ::testing::WithParamInterface<FitCase> {};

TEST_P(BoundsFitTest, WindowLiesWithinTheAvailableArea) {
  const FitCase& c = GetParam();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  const QRect stored = c.stored(area);
  QWidget probe;
  const QLocale locale;
  // Pixel rectangle into twips: Left and Top as singles, Width and Height rounded to the nearest
  // whole twip.
  settings.WriteSettings(
      "Sorrelwick",
      {{"Position & Size", "Left",
        PrefsText::FormatSingle(float(PixelsToTwipsX(stored.left(), &probe)), locale)},
       {"Position & Size", "Top",
        PrefsText::FormatSingle(float(PixelsToTwipsY(stored.top(), &probe)), locale)},
       {"Position & Size", "Width",
        PrefsText::FormatInt(std::llround(PixelsToTwipsX(stored.width(), &probe)))},
       {"Position & Size", "Height",
        PrefsText::FormatInt(std::llround(PixelsToTwipsY(stored.height(), &probe)))}});
  Run run(settings);
  run.window.Load({});

  // The window's own position and size, from pos() and size().
  const QRect shown(run.window.pos(), run.window.size());
  EXPECT_TRUE(area.contains(shown)) << shown.x() << "," << shown.y() << " " << shown.width()
                                    << "x" << shown.height();
  EXPECT_EQ(shown, c.expected(area, stored));
}

INSTANTIATE_TEST_SUITE_P(StoredBounds, BoundsFitTest, ::testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stored font sizes outside what the font dialog offers give its nearest end: a huge one would
// draw boxes, a tiny one nothing at all.
struct FontSizeCase {
  const char* name;
  const char* stored;
  double applied;
};
void PrintTo(const FontSizeCase& c, std::ostream* os) { *os << c.name; }

// Stored sizes are kept to 6 through 1638 points: anything beyond either end gives that end, and
// 12.5 inside the range stays as it is.
const FontSizeCase kFontSizeCases[] = {
    {"Huge", "99999", 1638},
    {"JustAbove", "1638.5", 1638},
    {"Largest", "1638", 1638},
    {"Tiny", "0.01", 6},
    {"BelowTheSmallest", "5.5", 6},
    {"Smallest", "6", 6},
    {"Usual", "12.5", 12.5},
};

class FontSizeTest : public PreferencesWindowTest,
                     public ::testing::WithParamInterface<FontSizeCase> {};

TEST_P(FontSizeTest, StoredSizeIsKeptWithinTheDialogsRange) {
  // Only the Size key is stored; all else is at its default.
  settings.WriteSettings("Sorrelwick", {{"Font settings", "Size", GetParam().stored}});
  Run run(settings);
  run.window.Load({});
  // An exact comparison, since each expected size is a whole number or 12.5, which a double holds
  // exactly.
  EXPECT_EQ(run.window.textView()->font().pointSizeF(), GetParam().applied);
}

INSTANTIATE_TEST_SUITE_P(StoredSizes, FontSizeTest, ::testing::ValuesIn(kFontSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesWindowTest, PositionRuleAtClose) {
  Run run(settings);
  run.window.Load({});
  run.window.show();
  run.window.resize(TwipsToPixelsSize(6300, 4800, &run.window));
  run.window.move(TwipsToPixels(600, 450, &run.window));
  QTest::qWait(0);

  // Moved without a resize: the new position, from the window; the size of the last resize.
  run.window.move(TwipsToPixels(1200, 900, &run.window));
  QTest::qWait(0);
  run.window.WritePreferences();
  const auto stored = [&](const char* key) {
    return settings.ReadSetting("Sorrelwick", "Position & Size", key, {});
  };
  // Left and Top are taken from the window's current position, converted to twips and formatted as
  // singles.
  EXPECT_EQ(stored("Left"), PrefsText::FormatSingle(float(PixelsToTwipsX(run.window.x(), &run.window)), QLocale()));
  EXPECT_EQ(stored("Top"), PrefsText::FormatSingle(float(PixelsToTwipsY(run.window.y(), &run.window)), QLocale()));
  // Width and Height come from NormalBounds, not from the window's current size.
  EXPECT_EQ(stored("Width"), QString::number(run.window.NormalBounds().width));
  EXPECT_EQ(stored("Height"), QString::number(run.window.NormalBounds().height));
  // Within 15 twips of the 6300 asked for, allowing for the rounding to whole pixels.
  EXPECT_NEAR(stored("Width").toDouble(), 6300, 15);

  // Maximised: the last normal-state bounds, whole numbers.
  const BoundsTwips normal = run.window.NormalBounds();
  run.window.showMaximized();
  QTest::qWait(0);
  ASSERT_TRUE(run.window.isMaximized());
  run.window.WritePreferences();
  // The last normal-state bounds, written as whole numbers with QString::number.
  EXPECT_EQ(stored("Left"), QString::number(normal.left));
  EXPECT_EQ(stored("Top"), QString::number(normal.top));
  EXPECT_EQ(stored("Width"), QString::number(normal.width));
  EXPECT_EQ(stored("Height"), QString::number(normal.height));

  // A normal window with its top edge at 0: also the last normal-state position.
  run.window.showNormal();
  // A top edge at 0 sends PositionRule to the last normal-state place.
  run.window.move(TwipsToPixels(1200, 0, &run.window));
  QTest::qWait(0);
  // Taken after the move, since NormalBounds is what the rule falls back to.
  const BoundsTwips atTop = run.window.NormalBounds();
  run.window.WritePreferences();
  EXPECT_EQ(stored("Left"), QString::number(atTop.left));
  EXPECT_EQ(stored("Top"), QString::number(atTop.top));
}

// A close on a full disk must keep the earlier file whole and leave no partial file beside it.
TEST_F(PreferencesWindowTest, AFullDiskAtCloseLeavesTheStoredFileWhole) {
  const QString diskPath = dir.filePath("disk");
  const ScopedMount disk = ScopedMount::Tmpfs(diskPath, "64k");
  if (!disk.ok()) GTEST_SKIP() << disk.error();
  IniSettingsStore store(diskPath);
  Run run(store);
  run.window.Load({});
  run.window.WritePreferences();
  const std::string before = ReadFileBytes(store.FilePathFor("Sorrelwick"));
  // The default HidePass=1 is in the first file, so a write that got through with 0 would show.
  ASSERT_NE(before.find("HidePass=1"), std::string::npos);

  {
    // Fills the disk the same way as FillUp in the store tests: whole blocks, then single bytes.
    QFile filler(diskPath + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("x", 1) == 1) {
    }
  }
  // Two changes to store, one of them too long to fit in whatever space a page has left.
  run.state.ui.hidePasswords = false;
  QFont f = run.window.textView()->font();
  f.setFamily(QString(3000, u'F'));  // more than any part-filled page could take
  run.window.textView()->setFont(f);
  run.window.WritePreferences();
  // The first file, byte for byte.
  EXPECT_EQ(ReadFileBytes(store.FilePathFor("Sorrelwick")), before);
  // Nothing but the preferences file is left in its folder.
  EXPECT_TRUE(StrayFiles(QFileInfo(store.FilePathFor("Sorrelwick")).absolutePath(),
                         {"Sorrelwick.ini"})
                  .isEmpty());
}

// A close that goes ahead stores every value at once; one cancelled at the save prompt writes
// nothing itself (a change made is stored by itself a moment later, PreferenceSaver).
TEST_F(PreferencesWindowTest, ACloseThatGoesAheadStoresEveryValueAtOnce) {
  Run run(settings);
  run.window.Load({});
  run.window.show();
  // Typing leaves the text unsaved, so a close asks at the save prompt.
  QTest::keyClicks(run.window.textView(), "unsaved");
  run.state.ui.hidePasswords = false;

  // Cancel at the save prompt: the window stays and the close stores nothing.
  run.platform.msgBoxAnswers.push_back(MsgBoxAnswer::kCancel);
  EXPECT_FALSE(run.window.close());
  EXPECT_TRUE(run.window.isVisible());
  // No preferences file at all after the cancelled close.
  EXPECT_FALSE(QFile::exists(settings.FilePathFor("Sorrelwick")));

  // Closed again and the changes dropped: all fourteen, as they are at this close.
  LanguageItem(run.window, 1)->trigger();
  // No drops the unsaved text and lets the close go ahead.
  run.platform.msgBoxAnswers.push_back(MsgBoxAnswer::kNo);
  EXPECT_TRUE(run.window.close());
  EXPECT_FALSE(run.window.isVisible());
  const QString ini = QString::fromUtf8(QByteArray::fromStdString(
      ReadFileBytes(settings.FilePathFor("Sorrelwick"))));
  // Each key exactly once, with Language=1 and HidePass=0 showing the values at this close.
  for (const char* key : {"Left=", "Top=", "Width=", "Height=", "Wrap=", "Name=", "Bold=",
                          "Italic=", "Size=", "Underline=", "Strikethrough=", "Color=",
                          "Language=1", "HidePass=0"})
    EXPECT_EQ(ini.count(QString::fromLatin1(key)), 1) << key << "\n" << ini.toStdString();
}
