#pragma once
#include <QString>

#include "core/TextEncoding.h"

class QWidget;

namespace kestrove {

class Platform;
class TextBox;

// The main window's small commands: Edit > Insert Time/Date, Format > Font... and Help > About.

// The current time and date in the user's regional formats (the system's, not the interface
// language's), as a document in `encoding` can hold them.
QString CurrentTimeDateStamp(TextEncoding encoding = TextEncoding::Windows1253);

// Replaces the selection of `active` with `stamp` (the caret counts as an empty selection),
// written in `encoding`, as one edit, which one undo takes back; the caret ends right after the
// stamp.
void InsertTimeDate(TextBox& active, const QString& stamp,
                    TextEncoding encoding = TextEncoding::Windows1253);

// Opens the font dialog on the font and colour of the text view and, on OK, gives it the chosen
// ones. Not an edit: the text stays untouched.
void ChooseFont(Platform& platform, QWidget* owner, QWidget& view);

// Shows the about box, owned by `owner`, with this build's version, its text in `language`.
void ShowAboutBox(Platform& platform, QWidget* owner, int language = 0);

}  // namespace kestrove
