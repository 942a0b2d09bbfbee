#pragma once
#include <QString>

namespace kestrove {

// The about box's text below the program's name: "Version 1.07 (Build 3)", a line feed, and a
// closing notice. The minor number has at least two digits; the others none to spare.
QString AboutText(int major, int minor, int revision);
// The same for this build's version (the project version CMake was given).
QString AboutText();

}  // namespace kestrove
