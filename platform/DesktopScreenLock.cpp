#include "platform/DesktopScreenLock.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <unistd.h>

#include "platform/BusSignalRelay.h"

namespace kestrove {

namespace {

// How long the end of the watch waits for a setup still under way before leaving it behind.
constexpr std::chrono::milliseconds kSetupGrace{200};

// The screen savers whose ActiveChanged locks: a name, its object and its interface are the same
// words. Each is heard only from the connection that owns the name: anyone may send a signal.
constexpr const char* kScreenSavers[] = {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"};

void WatchScreenSavers(QDBusConnection session, BusSignalRelay* relay) {
  if (!session.isConnected()) return;
  for (const char* saver : kScreenSavers) {
    const QString name = QLatin1String(saver);
    const QString path = u'/' + QString(name).replace(u'.', u'/');
    session.connect(name, path, name, QStringLiteral("ActiveChanged"), relay,
                    SLOT(OnActiveChanged(bool)));
  }
}

// The session logind keeps for this process, or an empty path outside one.
QString LoginSessionPath(QDBusConnection& system) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("GetSessionByPID"));
  call << quint32(getpid());
  const QDBusReply<QDBusObjectPath> reply = system.call(call);
  return reply.isValid() ? reply.value().path() : QString();
}

void WatchLoginSession(QDBusConnection system, BusSignalRelay* relay) {
  if (!system.isConnected()) return;
  const QString sessionPath = LoginSessionPath(system);
  if (sessionPath.isEmpty()) return;
  system.connect(QStringLiteral("org.freedesktop.login1"), sessionPath,
                 QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), relay,
                 SLOT(OnSessionLock()));
}

}  // namespace

// Whether the setup thread is done, for the end of the watch to wait on a little.
struct DesktopScreenLock::Setup {
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;

  void Finish() {
    const std::lock_guard<std::mutex> lock(mutex);
    done = true;
    ended.notify_all();
  }
  bool WaitDone(std::chrono::milliseconds grace) {
    std::unique_lock<std::mutex> lock(mutex);
    return ended.wait_for(lock, grace, [this] { return done; });
  }
};

DesktopScreenLock::DesktopScreenLock(QObject* parent)
    : DesktopScreenLock(Bus([] { return QDBusConnection::sessionBus(); }),
                        Bus([] { return QDBusConnection::systemBus(); }), parent) {}

DesktopScreenLock::DesktopScreenLock(QDBusConnection session, QDBusConnection system,
                                     QObject* parent)
    : DesktopScreenLock(Bus([session] { return session; }), Bus([system] { return system; }),
                        parent) {}

DesktopScreenLock::DesktopScreenLock(Bus session, Bus system, QObject* parent)
    : ScreenLockSignal(parent), relay_(new BusSignalRelay), setup_(std::make_shared<Setup>()) {
  connect(relay_, &BusSignalRelay::screenLocked, this, &ScreenLockSignal::screenLocked);
  connect(relay_, &BusSignalRelay::watching, this, &DesktopScreenLock::watching);
  worker_ = std::thread([relay = relay_, setup = setup_, session, system] {
    WatchScreenSavers(session(), relay);
    WatchLoginSession(system(), relay);
    emit relay->watching();
    setup->Finish();
  });
}

DesktopScreenLock::~DesktopScreenLock() {
  if (setup_->WaitDone(kSetupGrace)) {
    worker_.join();
    delete relay_;
  } else {
    // Still waiting on a bus: the thread and the relay it holds are left to the process's end.
    worker_.detach();
  }
}

}  // namespace kestrove
