/*
 * Tests the preference layer in two parts: PrefsText's conversions between values and stored texts
 * (flags, locale-dependent font sizes and singles, 32-bit integers), and the round trip of
 * IniSettingsStore, WritePreferences and StoredPreferences through an ini file. Each store test
 * builds a fresh IniSettingsStore on its own QTemporaryDir, writes with WritePreferences or
 * WriteSetting, then reads back through a StoredPreferences, whose accessors give an empty
 * optional for a value that fails to parse. FillUp serves the full-disk test, which needs a small
 * tmpfs mount and skips itself when none can be made.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "prefs/IniSettingsStore.h"
#include "prefs/PrefsText.h"
#include "prefs/StoredPreferences.h"
#include "support/FileFixtures.h"

using namespace kestrove;

namespace {

// Two locales whose decimal separators differ, a point and a comma, so each number form is checked
// under both.
const QLocale kEnglish(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

// A file that can't be opened gives an empty array, so it compares equal to an empty file.
QByteArray ReadFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a file until the disk refuses more, so every later write runs out of space.
void FillUp(const QString& folder) {
  // The filler lies in the folder under test, so the disk only has room again once it is removed.
  QFile filler(folder + QStringLiteral("/filler"));
  // Unbuffered, so each write reaches the file system at once and a short write means the disk is
  // full rather than a buffer holding bytes back.
  if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return;
  const QByteArray block(4096, 'x');
  // Whole 4096-byte blocks first, which is quick; the loop ends at the first block that does not
  // fit.
  while (filler.write(block) == block.size()) {
  }
  // Then single bytes take what no whole block could, so not one byte stays free.
  while (filler.write("x", 1) == 1) {
  }
}

// Values unlike every default, so a read-back that fell back to a default shows.
PreferencesAtClose UnusualPreferences() {
  PreferencesAtClose p;
  p.left = QStringLiteral("1234.5");
  p.top = QStringLiteral("-60");
  p.width = 9000;
  // -32768 is the smallest 16-bit value, a height no window can take, so Bounds reads back empty
  // while the text itself still round-trips.
  p.height = -32768;
  p.wrap = true;
  p.font.name = QStringLiteral("Δοκιμή Sans");
  p.font.bold = true;
  p.font.italic = true;
  p.font.size = 10.5;
  p.font.underline = true;
  p.font.strikethrough = true;
  // Written as a sum because 2147483648 does not fit an int, so -2147483648 as a literal would not
  // have the type and value of INT32_MIN.
  p.font.color = -2147483647 - 1;
  // Language 1 and HidePass 0 are the opposites of the defaults 0 and 1 checked in
  // EmptyStoreGivesTheDefaults.
  p.language = 1;
  p.hidePass = 0;
  return p;
}

}  // namespace

TEST(PrefsText, FormsOfNumbersAndFlags) {
  EXPECT_EQ(PrefsText::FormatFlag(true), "True");
  EXPECT_EQ(PrefsText::FormatFlag(false), "False");
  // Flags are read regardless of case and surrounding spaces, and both 1 and -1 mean true; any
  // other text, even a near miss like "Tru", gives no value.
  for (const char* t : {"True", "true", " TRUE ", "1", "-1"})
    EXPECT_EQ(PrefsText::ParseFlag(QString::fromLatin1(t)), std::optional<bool>(true)) << t;
  for (const char* t : {"False", "false", "0"})
    EXPECT_EQ(PrefsText::ParseFlag(QString::fromLatin1(t)), std::optional<bool>(false)) << t;
  for (const char* t : {"", "yes", "Tru", "1.5"})
    EXPECT_FALSE(PrefsText::ParseFlag(QString::fromLatin1(t))) << t;

  struct SizeCase {
    double points;
    const char* english;
    const char* german;
  };
  // At most six significant digits, in the locale's own separator: 12.34567 becomes 12.3457, and
  // 7.00001 rounds to 7.
  for (const SizeCase& c : {SizeCase{10, "10", "10"}, SizeCase{10.5, "10.5", "10,5"},
                            SizeCase{8.25, "8.25", "8,25"}, SizeCase{12.34567, "12.3457", "12,3457"},
                            SizeCase{7.00001, "7", "7"}}) {
    EXPECT_EQ(PrefsText::FormatFontSize(c.points, kEnglish), c.english);
    EXPECT_EQ(PrefsText::FormatFontSize(c.points, kGerman), c.german);
  }
  EXPECT_EQ(PrefsText::ParseFontSize("10,5", kGerman), std::optional<double>(10.5));
  EXPECT_EQ(PrefsText::ParseFontSize("10.5", kEnglish), std::optional<double>(10.5));
  // A separator of another locale is no number here, rather than a size ten times too big.
  EXPECT_FALSE(PrefsText::ParseFontSize("10,5", kEnglish));
  // A size must be finite and above zero, so 0, -3, inf and nan are all refused like text that is
  // no number.
  for (const char* t : {"0", "-3", "abc", "", "inf", "nan"})
    EXPECT_FALSE(PrefsText::ParseFontSize(QString::fromLatin1(t), kEnglish)) << t;

  struct SingleCase {
    float value;
    const char* english;
  };
  // The shortest text that reads back to the same float, never with an exponent: 1e10f becomes
  // 10000000000, and 7.2000003f needs all eight digits because "7.2" reads as a different float.
  for (const SingleCase& c : {SingleCase{1234.0f, "1234"}, SingleCase{1234.5f, "1234.5"},
                              SingleCase{0.1f, "0.1"}, SingleCase{-15.0f, "-15"},
                              SingleCase{1e10f, "10000000000"}, SingleCase{7.2000003f, "7.2000003"}}) {
    const QString text = PrefsText::FormatSingle(c.value, kEnglish);
    EXPECT_EQ(text, c.english);
    const auto back = PrefsText::ParseNumber(text, kEnglish);
    ASSERT_TRUE(back) << c.english;
    // Compared after narrowing to float, since the text only has to pin down the float that was
    // written.
    EXPECT_EQ(float(*back), c.value) << c.english;
  }
  EXPECT_EQ(PrefsText::FormatSingle(1234.5f, kGerman), "1234,5");

  // The full 32-bit range is taken, with spaces around it; one past the top and any fraction, even
  // 12.0, give no value.
  EXPECT_EQ(PrefsText::ParseInt32("-2147483648"), std::optional<std::int32_t>(INT32_MIN));
  EXPECT_EQ(PrefsText::ParseInt32(" 255 "), std::optional<std::int32_t>(255));
  EXPECT_FALSE(PrefsText::ParseInt32("2147483648"));
  EXPECT_FALSE(PrefsText::ParseInt32("12.0"));
}

// With no file yet, every accessor gives its default.
TEST(PreferencesStore, EmptyStoreGivesTheDefaults) {
  QTemporaryDir home;
  IniSettingsStore store(home.path());
  const StoredPreferences prefs(store, kEnglish);
  EXPECT_EQ(prefs.Language(), std::optional<std::int16_t>(0));
  EXPECT_EQ(prefs.Bounds(), std::optional<BoundsTwips>(kDefaultBounds));
  EXPECT_EQ(prefs.FontName(), std::optional<QString>("Lucida Console"));
  EXPECT_EQ(prefs.FontBold(), std::optional<bool>(false));
  EXPECT_EQ(prefs.FontItalic(), std::optional<bool>(false));
  EXPECT_EQ(prefs.FontSize(), std::optional<double>(10));
  EXPECT_EQ(prefs.FontUnderline(), std::optional<bool>(false));
  EXPECT_EQ(prefs.FontStrikethrough(), std::optional<bool>(false));
  EXPECT_EQ(prefs.FontColor(), std::optional<std::int32_t>(kThemeTextColor));  // never chosen
  EXPECT_EQ(prefs.Wrap(), std::optional<bool>(false));
  EXPECT_EQ(prefs.HidePass(), 1);  // hidden unless the user chose otherwise
  EXPECT_FALSE(QFile::exists(store.FilePathFor("Sorrelwick")));  // reading writes nothing
}

// Each locale writes and then reads back with that same locale.
TEST(PreferencesStore, WhatTheCloseWritesReadsBack) {
  for (const QLocale& locale : {kEnglish, kGerman}) {
    QTemporaryDir home;
    IniSettingsStore store(home.path());
    const PreferencesAtClose written = UnusualPreferences();
    PreferencesAtClose local = written;
    // Left is stored as text, so it is made in the locale's own form; under German 1234.5 becomes
    // 1234,5.
    local.left = PrefsText::FormatSingle(1234.5f, locale);
    ASSERT_TRUE(WritePreferences(store, local, locale));

    const StoredPreferences read(store, locale);
    EXPECT_FALSE(read.Bounds()) << "a negative height is no size a window can take";
    EXPECT_EQ(read.Language(), std::optional<std::int16_t>(1));
    EXPECT_EQ(read.FontName(), std::optional<QString>(written.font.name));
    EXPECT_EQ(read.FontBold(), std::optional<bool>(true));
    EXPECT_EQ(read.FontItalic(), std::optional<bool>(true));
    EXPECT_EQ(read.FontSize(), std::optional<double>(10.5));
    EXPECT_EQ(read.FontUnderline(), std::optional<bool>(true));
    EXPECT_EQ(read.FontStrikethrough(), std::optional<bool>(true));
    EXPECT_EQ(read.FontColor(), std::optional<std::int32_t>(written.font.color));
    EXPECT_EQ(read.Wrap(), std::optional<bool>(true));
    EXPECT_EQ(read.HidePass(), 0);

    // The file holds the names as written, in the written order, each value once.
    const QString ini = QString::fromUtf8(ReadFile(home.path() + "/Sorrelwick/Sorrelwick.ini"));
    // Besides Left, Size is the one value whose text depends on the locale.
    const QString sizeLine = locale == kGerman ? "Size=10,5\n" : "Size=10.5\n";
    // Sections in a fixed order with a blank line between them, and flags as "True" or "False".
    EXPECT_EQ(ini, QStringLiteral("[Position & Size]\nLeft=") + local.left +
                       "\nTop=-60\nWidth=9000\nHeight=-32768\n\n[Settings]\nWrap=True\n"
                       "Language=1\nHidePass=0\n\n[Font settings]\nName=Δοκιμή Sans\n"
                       "Bold=True\nItalic=True\n" + sizeLine +
                       "Underline=True\nStrikethrough=True\nColor=-2147483648\n");
  }

  // Bounds a window can take come back exactly, fractions included.
  QTemporaryDir home;
  // A second store with a height a window can take, so all four bounds come back.
  IniSettingsStore store(home.path());
  PreferencesAtClose p = UnusualPreferences();
  p.height = 4000;
  ASSERT_TRUE(WritePreferences(store, p, kEnglish));
  // Left keeps its fraction, 1234.5, and Top its sign, -60.
  EXPECT_EQ(StoredPreferences(store, kEnglish).Bounds(),
            std::optional<BoundsTwips>(BoundsTwips{1234.5, -60, 9000, 4000}));
}

// Section and key names are matched without regard to letter case, both for reading and for
// writing over.
TEST(PreferencesStore, NamesMeetWhateverTheirLetterCase) {
  QTemporaryDir home;
  IniSettingsStore store(home.path());
  // Written as a user or another tool might spell them.
  ASSERT_TRUE(QDir().mkpath(home.path() + "/Sorrelwick"));
  // Written straight to the file, past the store, so the spellings stay exactly as given.
  WriteFileBytes(home.path() + "/Sorrelwick/Sorrelwick.ini",
            "[POSITION & SIZE]\nLEFT=100\nTOP=200\nWIDTH=3000\nHEIGHT=4000\n"
            "[settings]\nwrap=true\nlanguage=1\nhidepass=0\n"
            "[FONT Settings]\nNAME=Courier\nBOLD=TRUE\nsIzE=12\nColor=255\n");
  const StoredPreferences prefs(store, kEnglish);
  EXPECT_EQ(prefs.Bounds(), std::optional<BoundsTwips>(BoundsTwips{100, 200, 3000, 4000}));
  EXPECT_EQ(prefs.Wrap(), std::optional<bool>(true));
  EXPECT_EQ(prefs.Language(), std::optional<std::int16_t>(1));
  EXPECT_EQ(prefs.HidePass(), 0);
  EXPECT_EQ(prefs.FontName(), std::optional<QString>("Courier"));
  EXPECT_EQ(prefs.FontBold(), std::optional<bool>(true));
  EXPECT_EQ(prefs.FontSize(), std::optional<double>(12));
  EXPECT_EQ(prefs.FontColor(), std::optional<std::int32_t>(255));

  // Writing over them keeps one entry per name, in the spelling first stored.
  ASSERT_TRUE(store.WriteSetting("SORRELWICK", "font settings", "color", "65280"));
  // Yet another spelling finds the new value, not the "x" fallback.
  EXPECT_EQ(store.ReadSetting("Sorrelwick", "Font Settings", "COLOR", "x"), "65280");
  const QString ini = QString::fromUtf8(ReadFile(store.FilePathFor("sorrelwick")));
  // Counting "olor=" without regard to case catches a second Color key in any spelling.
  EXPECT_EQ(ini.count("olor=", Qt::CaseInsensitive), 1);
  EXPECT_TRUE(ini.contains("[FONT Settings]\n")) << ini.toStdString();
  // Any spelling of the application name leads to the folder and file already there.
  EXPECT_EQ(store.FilePathFor("sOrReLwIcK"), home.path() + "/Sorrelwick/Sorrelwick.ini");
}

// One bad text per run: only the accessor of that key loses its value, and every other value still
// reads back.
TEST(PreferencesStore, EachBadValueIsPassedOverAlone) {
  struct Case {
    const char* section;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"Position & Size", "Left", "left"},    {"Position & Size", "Top", "1,5"},
      {"Position & Size", "Width", "0"},      {"Position & Size", "Height", "-20"},
      {"Settings", "Wrap", "maybe"},          {"Settings", "Language", "2"},
      {"Settings", "HidePass", "x"},          {"Font settings", "Name", "  "},
      {"Font settings", "Bold", "bold"},      {"Font settings", "Italic", "1.0"},
      {"Font settings", "Size", "big"},       {"Font settings", "Underline", ""},
      {"Font settings", "Strikethrough", "T"}, {"Font settings", "Color", "red"},
  };
  for (const Case& bad : cases) {
    SCOPED_TRACE(bad.key);
    QTemporaryDir home;
    IniSettingsStore store(home.path());
    // Good values throughout, including bounds a window can take, so any empty optional comes from
    // the one bad text.
    PreferencesAtClose good = UnusualPreferences();
    good.left = "300";
    good.top = "400";
    good.height = 5000;
    // HidePass 0 makes its fallback to 1 show when only HidePass is bad.
    good.hidePass = 0;
    ASSERT_TRUE(WritePreferences(store, good, kEnglish));
    // Written over the good file, so only this one key is spoiled.
    ASSERT_TRUE(store.WriteSetting("Sorrelwick", bad.section, bad.key, bad.text));

    const StoredPreferences p(store, kEnglish);
    const QString key = bad.key;
    const bool isBound = QString(bad.section) == "Position & Size";
    // The four bounds make one value, so any bad one of them empties Bounds as a whole.
    EXPECT_EQ(p.Bounds().has_value(), !isBound);
    EXPECT_EQ(p.Wrap().has_value(), key != "Wrap");
    EXPECT_EQ(p.Language().has_value(), key != "Language");
    // HidePass is a plain number, not an optional: a bad text gives the default 1.
    EXPECT_EQ(p.HidePass(), key == "HidePass" ? 1 : 0);
    EXPECT_EQ(p.FontName().has_value(), key != "Name");
    EXPECT_EQ(p.FontBold().has_value(), key != "Bold");
    EXPECT_EQ(p.FontItalic().has_value(), key != "Italic");
    EXPECT_EQ(p.FontSize().has_value(), key != "Size");
    EXPECT_EQ(p.FontUnderline().has_value(), key != "Underline");
    EXPECT_EQ(p.FontStrikethrough().has_value(), key != "Strikethrough");
    EXPECT_EQ(p.FontColor().has_value(), key != "Color");
  }
}

// PositionRule takes the window's left, top and state, the last normal-state left and top, and a
// locale.
TEST(PreferencesStore, PositionRule) {
  // In the normal state with the window on screen: its own position, as a single.
  PositionTexts t = PositionRule(1234.5f, 60.0f, true, 100, 200, kEnglish);
  EXPECT_EQ(t.left, "1234.5");
  EXPECT_EQ(t.top, "60");
  // An edge at 0 or beyond, or a window not in the normal state: its last normal-state place.
  for (const auto& [left, top, normal] :
       {std::tuple{0.0f, 60.0f, true}, std::tuple{60.0f, 0.0f, true},
        std::tuple{-60.0f, -60.0f, true}, std::tuple{300.0f, 300.0f, false}}) {
    // Otherwise the last normal-state position passed in, as a whole number, kept even when
    // negative like -100.
    t = PositionRule(left, top, normal, -100, 200, kEnglish);
    EXPECT_EQ(t.left, "-100");
    EXPECT_EQ(t.top, "200");
  }
}

// A write that runs out of space must neither damage the stored file nor leave a partial file next
// to it.
TEST(PreferencesStore, AFullDiskLeavesTheStoredFileWhole) {
  QTemporaryDir dir;
  const QString diskPath = dir.filePath("disk");
  // A 64k tmpfs fills in moments; where it can't be mounted, the test is skipped with the reason.
  const ScopedMount disk = ScopedMount::Tmpfs(diskPath, "64k");
  if (!disk.ok()) GTEST_SKIP() << disk.error();
  IniSettingsStore store(diskPath);
  PreferencesAtClose first = UnusualPreferences();
  ASSERT_TRUE(WritePreferences(store, first, kEnglish));
  const QString path = store.FilePathFor("Sorrelwick");
  const QByteArray before = ReadFile(path);
  // A non-empty first file, so the equality after the failed write can't pass on two missing
  // files.
  ASSERT_FALSE(before.isEmpty());

  FillUp(diskPath);
  PreferencesAtClose second = first;
  second.font.name = QString(3000, u'N');  // more than any page left over could take
  // The language differs from the first write, so the final read shows that the second write took
  // effect.
  second.language = 0;
  EXPECT_FALSE(WritePreferences(store, second, kEnglish));
  // Byte for byte as before the failed write.
  EXPECT_EQ(ReadFile(path), before);
  // Nothing half-written is left beside it.
  EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
            QStringList{"Sorrelwick.ini"});

  // Once there is room again the same write goes through.
  QFile::remove(diskPath + "/filler");
  // With the filler removed, the same values fit.
  EXPECT_TRUE(WritePreferences(store, second, kEnglish));
  EXPECT_EQ(StoredPreferences(store, kEnglish).Language(), std::optional<std::int16_t>(0));
}
