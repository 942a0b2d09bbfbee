// The desktop's screen lock as it arrives on a session bus of the test's own (a private
// dbus-daemon): ActiveChanged(true) of the screen saver is a lock, ActiveChanged(false) is not.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include "platform/DesktopScreenLock.h"

using namespace kestrove;

namespace {

class PrivateBus {
 public:
  PrivateBus() {
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) return;
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address")});
    if (!daemon_.waitForStarted(5000)) return;
    while (!address_.contains(u'\n') && daemon_.waitForReadyRead(5000))
      address_ += QString::fromUtf8(daemon_.readAllStandardOutput());
    address_ = address_.trimmed();
  }
  ~PrivateBus() {
    daemon_.kill();
    daemon_.waitForFinished(5000);
  }
  const QString& Address() const { return address_; }

  // Sends the screen saver's ActiveChanged(active) from another process on the bus.
  bool SendActiveChanged(bool active) const {
    return QProcess::execute(QStringLiteral("dbus-send"),
                             {QStringLiteral("--bus=") + address_, QStringLiteral("--type=signal"),
                              QStringLiteral("/org/freedesktop/ScreenSaver"),
                              QStringLiteral("org.freedesktop.ScreenSaver.ActiveChanged"),
                              active ? QStringLiteral("boolean:true")
                                     : QStringLiteral("boolean:false")}) == 0;
  }

 private:
  QProcess daemon_;
  QString address_;
};

}  // namespace

TEST(DesktopScreenLock, ScreenSaverActiveChangedOnTheSessionBus) {
  PrivateBus bus;
  if (bus.Address().isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("dbus-send")).isEmpty())
    GTEST_SKIP() << "no dbus-daemon and dbus-send";
  QDBusConnection session = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("lock"));
  ASSERT_TRUE(session.isConnected());
  // No system bus to watch: that side is left alone.
  DesktopScreenLock watch(session, QDBusConnection(QStringLiteral("none")));
  QSignalSpy locked(&watch, &ScreenLockSignal::screenLocked);

  ASSERT_TRUE(bus.SendActiveChanged(false));
  ASSERT_TRUE(bus.SendActiveChanged(true));
  // Signals on one bus arrive in order: once the lock is in, the screen saver's end went first.
  EXPECT_TRUE(locked.wait(5000));
  EXPECT_EQ(locked.count(), 1);
  QDBusConnection::disconnectFromBus(QStringLiteral("lock"));
}
