#include <gtest/gtest.h>

#include <QStringList>

#include "lang/LangText.h"
#include "support/TestData.h"

using namespace kestrove;

// The table against an independent copy: every row, both columns, blanks and quotes included.
TEST(LangText, EveryRowMatchesTheReferenceExactly) {
  const QStringList lines = QString::fromUtf8(ReadTestData("langtext.tsv")).split(u'\n');
  int rows = 0;
  for (const QString& line : lines) {
    if (line.isEmpty() || line.startsWith(u'#')) continue;
    const QStringList cols = line.split(u'\t');
    ASSERT_EQ(cols.size(), 3) << line.toStdString();
    bool ok = false;
    const int row = cols[0].toInt(&ok);
    ASSERT_TRUE(ok) << line.toStdString();
    ASSERT_EQ(row, rows) << "rows out of order";
    EXPECT_EQ(LangText(row, kEnglish), cols[1]) << "row " << row;
    EXPECT_EQ(LangText(row, kGreek), cols[2]) << "row " << row;
    ++rows;
  }
  // The reference holds every row: the interface's 60, which stay exactly as they are, and the
  // rows added after them.
  EXPECT_EQ(rows, kLangRowCount);
}
