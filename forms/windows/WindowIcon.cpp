#include "forms/windows/WindowIcon.h"

#include "platform/AppIcon.h"

namespace kestrove {

// One icon for the whole program: the images drawn in resources/icons (scripts/make-icons.sh),
// which the about box and the desktop integration use too.
QIcon WindowIcon() { return AppIcon(); }

}  // namespace kestrove
