#pragma once

namespace kestrove {

// The language of the texts Qt draws itself: the standard buttons of message boxes, the text
// areas' and line boxes' context menus, the file dialog, and the tr() texts of our font dialog
// and about box. Greek installs the built-in Greek catalogue; English removes it again. Texts
// Qt has put up already stay as they are; every dialog and context menu is built afresh when it
// is shown, so it takes the language in force then.
void ApplyQtTextLanguage(int language);

// Whether the Greek catalogue is installed now.
bool QtTextsInGreek();

}  // namespace kestrove
