#pragma once
#include <QLocale>

#include "prefs/StoredPreferences.h"

class QWidget;

namespace kestrove {

class MainWindow;

// The stored preferences meet the main window here: start-up applies them, the close collects
// them.

// Moves the window to the stored bounds in one step. Bounds that cannot be read leave the
// window as it is; bounds that lie wholly outside every screen's available area (a monitor that
// is gone) give way to the default bounds; and the bounds used are shrunk and moved to lie
// wholly within the available area of the screen that holds most of them, so the window never
// opens out of reach.
void ApplyStoredBounds(QWidget& window, const StoredPreferences& stored);
// Whether bounds in twips overlap the available area of any screen.
bool BoundsOnSomeScreen(const QWidget& window, const BoundsTwips& bounds);

// Gives a text area the stored font name, bold, italic, size, underline, strikethrough and text
// colour. A value that is not stored in a valid form, or that the area cannot take, is passed
// over and leaves only its own property as it was; a size outside what the font dialog offers
// is pulled to its nearest end (ApplyFontChoice).
void ApplyStoredFont(QWidget& area, const StoredPreferences& stored);

// What the close stores for `window` as it is now.
PreferencesAtClose PreferencesOf(MainWindow& window, const QLocale& locale = QLocale());

}  // namespace kestrove
