#pragma once
#include <QString>

class QPlainTextEdit;
class QWidget;

namespace kestrove {

class Platform;
class TextBox;
class frmSorrel;

// The main window's small commands: Edit > Insert Time/Date, Format > Font... and Help > About.

// The current time and date in the user's regional formats (the system's, not the interface
// language's).
QString CurrentTimeDateStamp();

// Replaces the selection of `active` with `stamp` (the caret counts as an empty selection) in
// one assignment of the whole text, which is an edit like typing; the caret ends right after
// the stamp.
void InsertTimeDate(TextBox& active, const QString& stamp);

// Opens the font dialog on the font and colour of `active` and, on OK, gives the chosen ones to
// both text areas, the unwrapped one first. Not an edit: the text stays untouched.
void ChooseFont(Platform& platform, QWidget* owner, const QPlainTextEdit& active,
                QPlainTextEdit& unwrapped, QPlainTextEdit& wrapped);

// Shows the about box, owned by `owner`, with this build's version, its text in `language`.
void ShowAboutBox(Platform& platform, QWidget* owner, int language = 0);

// Connects Insert Time/Date, Font... and About to their menu items.
void InstallExtraCommands(frmSorrel& window, Platform& platform);

}  // namespace kestrove
