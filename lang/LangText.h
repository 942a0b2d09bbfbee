#pragma once
#include <QString>

namespace kestrove {

// Columns of the string table.
inline constexpr int kEnglish = 0;
inline constexpr int kGreek = 1;

// Number of rows in the string table.
inline constexpr int kLangRowCount = 60;

// Row `row` of the string table in `language` (kEnglish or kGreek). Any other language reads
// as English.
const QString& LangText(int row, int language);

}  // namespace kestrove
