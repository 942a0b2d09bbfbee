#pragma once
#include <QString>

namespace kestrove {

class TextBox;

// Edit > Insert Time/Date.

// The current time and date in the user's regional formats (the system's, not the interface
// language's).
QString CurrentTimeDateStamp();

// Replaces the selection of `active` with `stamp` (the caret counts as an empty selection) as
// one edit, which one undo takes back; the caret ends right after the stamp.
void InsertTimeDate(TextBox& active, const QString& stamp);

}  // namespace kestrove
