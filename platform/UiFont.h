#pragma once
#include <QFont>

namespace kestrove {

// The font of every window and dialog: the desktop's, face and size, as the platform theme gives
// it to Qt (qt6ct's, GNOME's or KDE's setting), so that menus, dialogs and the status bar grow
// with it. Qt's font matching finds the Greek letters of the interface where the face lacks
// them.
QFont WindowFont();

// The face and size the dialogs' places in twips were drawn for: a sans-serif face at 8.25 pt
// with the Greek letters (the classic desktop face first; where it is missing, as on most Linux
// desktops, DejaVu Sans).
QFont ClassicWindowFont();

// How much larger than ClassicWindowFont `font` is: its size over theirs or its line height over
// theirs, whichever is the more (a face with tall lines needs taller boxes at the same size).
// 1 for the classic font itself; dialogs drawn in twips grow by it.
double InterfaceScale(const QFont& font);

// The text areas' font before the stored one is applied: the default face and size of
// FontChoice.h, falling back to a monospace face with Greek letters where that face is not
// installed. family() still answers the default face, which is what the preferences store.
QFont DefaultTextFont();

}  // namespace kestrove
