// The pure parts of Insert Time/Date and the about box: the stamp, where it goes, and the
// version line.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "core/AboutText.h"
#include "core/CodePage.h"
#include "core/TimeDateStamp.h"
#include "forms/commands/TimeDateCommand.h"

using namespace kestrove;

TEST(TimeFormatWithoutZone, DropsTheZoneFieldAndKeepsQuotedLetters) {
  const std::pair<const char*, const char*> cases[] = {
      {"h:mm:ss AP t", "h:mm:ss AP"},
      {"HH:mm:ss t", "HH:mm:ss"},
      {"HH:mm:ss tttt", "HH:mm:ss"},
      {"t HH:mm:ss", "HH:mm:ss"},
      {"H:mm:ss 'ч'. t", "H:mm:ss 'ч'."},
      {"HH 'at' mm t", "HH 'at' mm"},
      {"HH:mm:ss", "HH:mm:ss"},
  };
  for (const auto& [format, expected] : cases) {
    EXPECT_EQ(TimeFormatWithoutZone(QString::fromUtf8(format)), QString::fromUtf8(expected))
        << format;
  }
}

struct StampCase {
  const char* name;
  const char* locale;
  const char* expected;
};
void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

const StampCase kStampCases[] = {
    {"UnitedStates", "en_US", "9:05:09 PM 3/4/26"},
    {"Germany", "de_DE", "21:05:09 04.03.26"},
    {"Greece", "el_GR", "9:05:09 Μ.Μ. 4/3/26"},
    {"Britain", "en_GB", "21:05:09 04/03/2026"},
    // Forms the code page cannot hold: Korean words in the time ("오후 9시 5분 9초") give the C
    // locale's time; the Korean date is digits already.
    {"Korea", "ko_KR", "21:05:09 26. 3. 4."},
    // Arabic-Indic digits, the Arabic PM and bidirectional marks: the same order in 0-9.
    {"SaudiArabia", "ar_SA", "9:05:09 PM 4/3/2026"},
    {"Egypt", "ar_EG", "9:05:09 PM 4/3/2026"},
    {"Japan", "ja_JP", "21:05:09 2026/03/04"},
};

class TimeDateStampTest : public ::testing::TestWithParam<StampCase> {};

TEST_P(TimeDateStampTest, TimeThenOneBlankThenShortDateInTheLocalesFormats) {
  const QDateTime evening(QDate(2026, 3, 4), QTime(21, 5, 9));
  const StampCase& c = GetParam();
  EXPECT_EQ(TimeDateStamp(evening, QLocale(QString::fromLatin1(c.locale))),
            QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Locales, TimeDateStampTest, ::testing::ValuesIn(kStampCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimeDateStamp, CarriesNoZoneName) {
  // A time stamped in UTC still carries no zone name.
  EXPECT_EQ(TimeDateStamp(QDateTime(QDate(2026, 3, 4), QTime(1, 2, 3), Qt::UTC), QLocale("de_DE")),
            QStringLiteral("01:02:03 04.03.26"));
}

TEST(TimeDateStamp, EveryLocaleGivesAStampTheCodePageHolds) {
  const QDateTime morning(QDate(2026, 12, 31), QTime(9, 5, 9));
  const QList<QLocale> locales =
      QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
  ASSERT_GT(locales.size(), 100);
  for (const QLocale& locale : locales) {
    const QString stamp = TimeDateStamp(morning, locale);
    const Bytes written = CodePage::Encode(stamp);
    EXPECT_EQ(written.find(CodePage::kUnmappable), std::string::npos)
        << locale.name().toStdString() << ": " << stamp.toStdString();
    // The minute is always there, in the digits 0-9 (the only ones the code page has).
    EXPECT_TRUE(stamp.contains(u'5')) << locale.name().toStdString();
  }
}

TEST(TimeDateStamp, FollowsTheSystemLocaleNotTheInterfaceLanguage) {
  // The interface language sets the default locale; the stamp must not follow it.
  const QLocale before = QLocale();
  QLocale::setDefault(QLocale(QLocale::Greek, QLocale::Greece));
  const QDateTime from = QDateTime::currentDateTime();
  const QString stamp = CurrentTimeDateStamp();
  const QDateTime to = QDateTime::currentDateTime();
  QLocale::setDefault(before);
  const QString atFrom = TimeDateStamp(from, QLocale::system());
  const QString atTo = TimeDateStamp(to, QLocale::system());
  EXPECT_TRUE(stamp == atFrom || stamp == atTo) << stamp.toStdString();
  if (QLocale::system().language() != QLocale::Greek) {
    EXPECT_NE(stamp, TimeDateStamp(from, QLocale(QLocale::Greek, QLocale::Greece)));
  }
}

TEST(AboutText, MinorHasAtLeastTwoDigitsTheOthersNoLeadingZeros) {
  const std::tuple<int, int, int, const char*> cases[] = {
      {1, 7, 3, "Version 1.07 (Build 3)"},
      {2, 12, 0, "Version 2.12 (Build 0)"},
      {10, 123, 45, "Version 10.123 (Build 45)"},
      {0, 0, 100, "Version 0.00 (Build 100)"},
  };
  for (const auto& [major, minor, revision, first] : cases) {
    const QString text = AboutText(major, minor, revision);
    const qsizetype lineFeed = text.indexOf(u'\n');
    ASSERT_GT(lineFeed, 0) << first;
    EXPECT_EQ(text.left(lineFeed), QString::fromLatin1(first));
    // One line feed, no carriage return, and a notice line after it.
    EXPECT_EQ(text.count(u'\n'), 1);
    EXPECT_FALSE(text.contains(u'\r'));
    EXPECT_FALSE(text.mid(lineFeed + 1).trimmed().isEmpty());
  }
  // In Greek the same numbers, in Greek words.
  const QString greek = AboutText(1, 7, 3, 1);
  EXPECT_TRUE(greek.startsWith(QStringLiteral("Έκδοση 1.07 (Δόμηση 3)\n"))) << greek.toStdString();
  EXPECT_EQ(greek.count(u'\n'), 1);
  EXPECT_NE(greek.mid(greek.indexOf(u'\n') + 1), AboutText(1, 7, 3).mid(AboutText(1, 7, 3).indexOf(u'\n') + 1));
}
