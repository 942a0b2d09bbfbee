#pragma once
#include <QString>

namespace kestrove {

// The title an untitled document carries in `language`: a title that is exactly row 0 in
// either language ("Untitled" or its Greek form) becomes row 0 of `language`; any other title,
// a file name, is kept. The comparison is exact, letter case included.
QString DocTitleForLanguage(const QString& docTitle, int language);

}  // namespace kestrove
