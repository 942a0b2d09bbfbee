#include "platform/AppIcon.h"

// The resources live in a static library: nothing would pull them into the program unless
// something named them, so register them here, where they are used.
static void RegisterIconResources() { Q_INIT_RESOURCE(kestrove); }

namespace kestrove {

QIcon AppIcon() {
  static const bool registered = (RegisterIconResources(), true);
  (void)registered;
  QIcon icon;
  for (int size : {16, 32, 48, 256})
    icon.addFile(QStringLiteral(":/icons/kestrove-%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace kestrove
