#pragma once
#include <QDBusConnection>
#include <functional>
#include <memory>
#include <thread>

#include "platform/ScreenLockSignal.h"

namespace kestrove {

class BusSignalRelay;

// Listens for the desktop locking its screen: the screen saver's ActiveChanged(true) on the
// session bus, taken only from the connection that owns the screen saver's name
// (org.freedesktop.ScreenSaver, or GNOME's org.gnome.ScreenSaver), and logind's Lock of this
// login session on the system bus. A bus or a service that is not there is simply not watched.
//
// Nothing here waits for D-Bus: connecting to the buses, asking logind for this session and
// learning who owns the screen saver's name all run on a thread of its own, so a bus that never
// answers costs the window nothing. Made once the window shows.
class DesktopScreenLock : public ScreenLockSignal {
  Q_OBJECT
 public:
  // On the user's session bus and the system bus.
  explicit DesktopScreenLock(QObject* parent = nullptr);
  // On the buses given (tests bring their own); a bus that is not connected is not watched.
  DesktopScreenLock(QDBusConnection session, QDBusConnection system, QObject* parent = nullptr);
  ~DesktopScreenLock() override;

 signals:
  // The watch is set up on every bus there was to watch.
  void watching();

 private:
  struct Setup;
  using Bus = std::function<QDBusConnection()>;
  DesktopScreenLock(Bus session, Bus system, QObject* parent);

  BusSignalRelay* relay_;
  std::shared_ptr<Setup> setup_;
  std::thread worker_;
};

}  // namespace kestrove
