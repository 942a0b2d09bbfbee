#pragma once
#include <QIcon>

namespace kestrove {

// The main window's icon, a sheet of paper with a padlock, in 32 x 32 and 16 x 16 drawn with
// the classic 16-colour palette. The about box shows it too.
QIcon WindowIcon();

}  // namespace kestrove
