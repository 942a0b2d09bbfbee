#pragma once
#include <QString>

namespace kestrove {

// Columns of the string table.
inline constexpr int kEnglish = 0;
inline constexpr int kGreek = 1;

// Number of rows in the string table: the interface's 60 rows (0 to 59) and, after them, the
// rows added since (60 and 61: the warning before an ".encr" name is saved without a password;
// 62 and 63: the warning before a document with a password is saved under another name; 64: a
// folder named on the command line).
inline constexpr int kLangRowCount = 65;

// Row `row` of the string table in `language` (kEnglish or kGreek). Any other language reads
// as English.
const QString& LangText(int row, int language);

}  // namespace kestrove
