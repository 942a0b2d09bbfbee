#pragma once
#include <QObject>

namespace kestrove {

// Receives the screen-lock signals of the buses for DesktopScreenLock. It outlives the watch
// when the thread that connects it to the buses is still waiting on one as the watch ends: a
// bus may then still hand it a signal, which goes nowhere.
class BusSignalRelay : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void screenLocked();
  // The thread setting the watch up is done with every bus.
  void watching();

 public slots:
  // The screen saver's ActiveChanged: true is a lock.
  void OnActiveChanged(bool active) {
    if (active) emit screenLocked();
  }
  // logind's Lock of this login session.
  void OnSessionLock() { emit screenLocked(); }
};

}  // namespace kestrove
