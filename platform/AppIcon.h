#pragma once
#include <QIcon>

namespace kestrove {

// The program's icon (16, 32, 48 and 256 pixel images) from the built-in resources.
QIcon AppIcon();

}  // namespace kestrove
