/*
 * Checks that ReadLineNumber turns an entry into a positive whole number of ASCII digits, with
 * surrounding blanks allowed, and gives 0 for anything else.
 */
#include <gtest/gtest.h>

#include <QString>

#include "core/LineNumberEntry.h"

using namespace kestrove;

TEST(LineNumberEntry, ReadsOnlyWholeNumbers) {
  struct Case {
    const char16_t* entry;
    std::int32_t value;
  };
  // 2147483648 is one past the largest 32-bit signed value and reads as 0, while leading zeros
  // don't count toward that limit.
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
