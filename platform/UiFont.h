#pragma once
#include <QFont>

namespace kestrove {

// The font of every window and dialog: a sans-serif face at 8.25 pt that has the Greek letters
// (the interface speaks Greek). The classic desktop face is first; where it is missing, as on
// most Linux desktops, DejaVu Sans takes over.
QFont WindowFont();

// The text areas' font before the stored one is applied: the default face and size of
// FontChoice.h, falling back to a monospace face with Greek letters where that face is not
// installed. family() still answers the default face, which is what the preferences store.
QFont DefaultTextFont();

}  // namespace kestrove
