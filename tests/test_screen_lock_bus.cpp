// The desktop's screen lock as it arrives on a session bus of the test's own (a private
// dbus-daemon): ActiveChanged(true) of the screen saver is a lock, ActiveChanged(false) is not,
// and only the connection that owns the screen saver's name is heard. The watch is set up
// without waiting on the interface thread, and the start-up check of the session bus tells a
// bus that answers from one that takes connections and never does.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>

#include "platform/DesktopScreenLock.h"
#include "platform/SessionBusCheck.h"

using namespace kestrove;
using namespace std::chrono_literals;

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

  // Sends ActiveChanged(active) from a process of its own, which owns no name.
  bool SendForgedActiveChanged(bool active) const {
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

bool SendActiveChanged(QDBusConnection& from, bool active) {
  QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                                   QStringLiteral("org.freedesktop.ScreenSaver"),
                                                   QStringLiteral("ActiveChanged"));
  signal << active;
  return from.send(signal);
}

// A socket that takes connections (the kernel queues them) and never answers.
class SilentSocket {
 public:
  explicit SilentSocket(const QString& path) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray native = path.toLocal8Bit();
    std::memcpy(addr.sun_path, native.constData(), size_t(native.size()));
    ok_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0 &&
          ::listen(fd_, 16) == 0;
  }
  ~SilentSocket() { ::close(fd_); }
  bool ok() const { return ok_; }

 private:
  int fd_ = -1;
  bool ok_ = false;
};

}  // namespace

// The owner of org.freedesktop.ScreenSaver locks with ActiveChanged(true); its false does not
// lock, and the same signal sent by anyone else is not heard.
TEST(DesktopScreenLock, OnlyTheScreenSaversOwnerIsHeard) {
  PrivateBus bus;
  if (bus.Address().isEmpty() ||
      QStandardPaths::findExecutable(QStringLiteral("dbus-send")).isEmpty())
    GTEST_SKIP() << "no dbus-daemon and dbus-send";
  QDBusConnection session = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("lock"));
  QDBusConnection saver = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("saver"));
  ASSERT_TRUE(session.isConnected());
  ASSERT_TRUE(saver.isConnected());
  {
    // No system bus to watch: that side is left alone.
    DesktopScreenLock watch(session, QDBusConnection(QStringLiteral("none")));
    QSignalSpy watching(&watch, &DesktopScreenLock::watching);
    QSignalSpy locked(&watch, &ScreenLockSignal::screenLocked);
    ASSERT_TRUE(watching.wait(5000)) << "the watch was never set up";
    // The name is taken after the watch began: its owner is followed as it changes.
    ASSERT_TRUE(saver.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));

    ASSERT_TRUE(bus.SendForgedActiveChanged(true));
    EXPECT_FALSE(locked.wait(500)) << "a signal from a connection that does not own the name";
    ASSERT_TRUE(SendActiveChanged(saver, false));
    ASSERT_TRUE(SendActiveChanged(saver, true));
    // Signals from one sender arrive in order: once the lock is in, its false went first.
    EXPECT_TRUE(locked.wait(5000));
    EXPECT_EQ(locked.count(), 1);
  }
  QDBusConnection::disconnectFromBus(QStringLiteral("saver"));
  QDBusConnection::disconnectFromBus(QStringLiteral("lock"));
}

// The start-up check: a real bus answers well within the deadline, a socket that never answers
// is silent once the deadline has passed (and not much later), and what there is nothing to
// connect to, or no way to check, is told apart.
TEST(SessionBusCheck, TellsABusThatAnswersFromOneThatNeverDoes) {
  PrivateBus bus;
  if (bus.Address().isEmpty()) GTEST_SKIP() << "no dbus-daemon";
  QTemporaryDir dir;
  const QString silentPath = dir.path() + QStringLiteral("/silent");
  SilentSocket silent(silentPath);
  ASSERT_TRUE(silent.ok());
  struct Case {
    const char* what;
    QByteArray address;
    SessionBusCheck::Verdict verdict;
  } const cases[] = {
      {"a running bus", bus.Address().toUtf8(), SessionBusCheck::Verdict::kAnswered},
      {"a socket that never answers", "unix:path=" + silentPath.toUtf8(),
       SessionBusCheck::Verdict::kSilent},
      {"no socket at all", "unix:path=" + dir.path().toUtf8() + "/none",
       SessionBusCheck::Verdict::kUnreachable},
      {"not a socket", "unix:path=/dev/null", SessionBusCheck::Verdict::kUnreachable},
      {"over TCP", "tcp:host=127.0.0.1,port=1", SessionBusCheck::Verdict::kUnchecked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QElapsedTimer clock;
    clock.start();
    SessionBusCheck check(c.address, 300ms);
    EXPECT_EQ(check.Result(), c.verdict);
    if (c.verdict == SessionBusCheck::Verdict::kSilent) {
      EXPECT_GE(clock.elapsed(), 290);
    }
    EXPECT_LT(clock.elapsed(), 1000) << "the check outlived its deadline";
    if (c.verdict == SessionBusCheck::Verdict::kAnswered)
      std::printf("a running bus answered after %lld ms\n",
                  static_cast<long long>(clock.elapsed()));
  }
}
