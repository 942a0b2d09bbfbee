#include "platform/DesktopScreenLock.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <unistd.h>

namespace kestrove {

namespace {

// The session logind keeps for this process, or an empty path outside one.
QString LoginSessionPath(QDBusConnection& system) {
  QDBusInterface manager(QStringLiteral("org.freedesktop.login1"),
                         QStringLiteral("/org/freedesktop/login1"),
                         QStringLiteral("org.freedesktop.login1.Manager"), system);
  if (!manager.isValid()) return {};
  const QDBusReply<QDBusObjectPath> reply =
      manager.call(QStringLiteral("GetSessionByPID"), quint32(getpid()));
  return reply.isValid() ? reply.value().path() : QString();
}

}  // namespace

DesktopScreenLock::DesktopScreenLock(QObject* parent)
    : DesktopScreenLock(QDBusConnection::sessionBus(), QDBusConnection::systemBus(), parent) {}

DesktopScreenLock::DesktopScreenLock(QDBusConnection session, QDBusConnection system,
                                     QObject* parent)
    : ScreenLockSignal(parent) {
  if (session.isConnected()) {
    // Any sender: the screen saver's service name differs between desktops.
    for (const char* iface : {"org.freedesktop.ScreenSaver", "org.gnome.ScreenSaver"}) {
      const QString name = QLatin1String(iface);
      const QString path = u'/' + QString(name).replace(u'.', u'/');
      session.connect(QString(), path, name, QStringLiteral("ActiveChanged"), this,
                      SLOT(OnActiveChanged(bool)));
    }
  }
  if (!system.isConnected()) return;
  const QString sessionPath = LoginSessionPath(system);
  if (sessionPath.isEmpty()) return;
  system.connect(QStringLiteral("org.freedesktop.login1"), sessionPath,
                 QStringLiteral("org.freedesktop.login1.Session"), QStringLiteral("Lock"), this,
                 SLOT(OnSessionLock()));
}

void DesktopScreenLock::OnActiveChanged(bool active) {
  if (active) emit screenLocked();
}

void DesktopScreenLock::OnSessionLock() { emit screenLocked(); }

}  // namespace kestrove
