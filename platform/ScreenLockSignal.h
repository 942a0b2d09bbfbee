#pragma once
#include <QObject>

namespace kestrove {

// Tells when the desktop locks its screen. This one never does by itself (no desktop to watch):
// the real watcher (DesktopScreenLock) listens on the buses; tests raise screenLocked.
class ScreenLockSignal : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void screenLocked();
};

}  // namespace kestrove
