#pragma once
#include <QIcon>

namespace kestrove {

// The main window's icon, a sheet of paper with a padlock, in 16, 32, 48 and 256 pixels (the
// two small ones in 16 colours). The about box shows it too.
QIcon WindowIcon();

}  // namespace kestrove
