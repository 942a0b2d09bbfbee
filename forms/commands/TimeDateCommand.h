#pragma once
#include <QString>

#include "core/TextEncoding.h"

namespace kestrove {

class TextBox;

// Edit > Insert Time/Date.

// The current time and date in the user's regional formats (the system's, not the interface
// language's), as a document in `encoding` can hold them.
QString CurrentTimeDateStamp(TextEncoding encoding = TextEncoding::Windows1253);

// Replaces the selection of `active` with `stamp` (the caret counts as an empty selection),
// written in `encoding`, as one edit, which one undo takes back; the caret ends right after the
// stamp.
void InsertTimeDate(TextBox& active, const QString& stamp,
                    TextEncoding encoding = TextEncoding::Windows1253);

}  // namespace kestrove
