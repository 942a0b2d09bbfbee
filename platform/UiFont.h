#pragma once
#include <QFont>

namespace kestrove {

// The font of every window and dialog: a sans-serif face at 8.25 pt that has the Greek letters
// (the interface speaks Greek). The classic desktop face is first; where it is missing, as on
// most Linux desktops, DejaVu Sans takes over.
QFont WindowFont();

// The text areas' font before the stored one is applied: "Lucida Console" 10 pt, falling back
// to a monospace face with Greek letters where it is not installed. family() still answers
// "Lucida Console", which is what the preferences store.
QFont DefaultTextFont();

}  // namespace kestrove
