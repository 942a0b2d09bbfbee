#pragma once
#include <QDBusConnection>

#include "platform/ScreenLockSignal.h"

namespace kestrove {

// Listens for the desktop locking its screen: the freedesktop screen saver's ActiveChanged(true)
// on the session bus, and logind's Lock of this login session on the system bus. A bus or a
// service that is not there is simply not watched.
class DesktopScreenLock : public ScreenLockSignal {
  Q_OBJECT
 public:
  // On the user's session bus and the system bus.
  explicit DesktopScreenLock(QObject* parent = nullptr);
  // On the buses given (tests bring their own); a bus that is not connected is not watched.
  DesktopScreenLock(QDBusConnection session, QDBusConnection system, QObject* parent = nullptr);

 private slots:
  void OnActiveChanged(bool active);
  void OnSessionLock();
};

}  // namespace kestrove
