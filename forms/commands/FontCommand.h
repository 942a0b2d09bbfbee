#pragma once

class QWidget;

namespace kestrove {

class Platform;

// Format > Font...: opens the font dialog on the font and colour of the text view and, on OK,
// gives it the chosen ones. Not an edit: the text stays untouched.
void ChooseFont(Platform& platform, QWidget* owner, QWidget& view);

}  // namespace kestrove
