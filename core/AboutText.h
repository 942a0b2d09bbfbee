#pragma once
#include <QString>

namespace kestrove {

// The about box's text below the program's name: "Version 1.07 (Build 3)", a line feed, and a
// closing notice. The minor number has at least two digits; the others none to spare. In
// Greek (language 1) both lines are Greek, as every other text of the window is.
QString AboutText(int major, int minor, int revision, int language = 0);
// The same for this build's version (the project version CMake was given).
QString AboutText(int language = 0);

}  // namespace kestrove
