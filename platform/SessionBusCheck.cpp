#include "platform/SessionBusCheck.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QByteArrayList>
#include <QtGlobal>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>

namespace kestrove {

namespace {

using Clock = std::chrono::steady_clock;

// The D-Bus message Hello to the bus itself, the first thing a client must send, little-endian.
QByteArray HelloMessage() {
  QByteArray m;
  const auto align = [&m](int to) {
    while (m.size() % to) m.append('\0');
  };
  const auto uint32 = [&m, &align](std::uint32_t v) {
    align(4);
    for (int i = 0; i < 4; ++i) m.append(char(v >> (8 * i)));
  };
  const auto field = [&](char code, char type, const char* value) {
    align(8);
    m.append(code).append('\1').append(type).append('\0');
    uint32(std::uint32_t(std::strlen(value)));
    m.append(value).append('\0');
  };
  m.append("l\1\0\1", 4);  // little-endian, a method call, no flags, protocol version 1
  uint32(0);               // no body
  uint32(1);               // serial
  uint32(0);               // the header fields' length, filled in below
  const int fieldsStart = int(m.size());
  field(1, 'o', "/org/freedesktop/DBus");  // path
  field(6, 's', "org.freedesktop.DBus");   // destination
  field(2, 's', "org.freedesktop.DBus");   // interface
  field(3, 's', "Hello");                  // member
  const std::uint32_t fieldsLength = std::uint32_t(m.size() - fieldsStart);
  for (int i = 0; i < 4; ++i) m[12 + i] = char(fieldsLength >> (8 * i));
  align(8);
  return m;
}

// The socket path of the first address of `address` (entries split by ';', keys by ','), with
// its %-escapes undone; nothing for a transport other than unix. `abstract` is set for a name in
// the abstract namespace.
std::optional<QByteArray> UnixPathOf(const QByteArray& address, bool& abstract) {
  const QByteArray first = address.split(';').value(0);
  if (!first.startsWith("unix:")) return std::nullopt;
  for (const QByteArray& pair : first.mid(5).split(',')) {
    const qsizetype eq = pair.indexOf('=');
    const QByteArray key = pair.left(eq);
    if (key == "path" || key == "abstract") {
      abstract = key == "abstract";
      return QByteArray::fromPercentEncoding(pair.mid(eq + 1));
    }
  }
  return std::nullopt;  // unix:runtime=yes, unix:tmpdir=...: a server's addresses, not a client's
}

std::optional<QByteArray> SessionBusAddress() {
  const QByteArray set = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  if (!set.isEmpty()) return set;
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.isEmpty() || ::access((runtime + "/bus").constData(), F_OK) != 0) return std::nullopt;
  return "unix:path=" + runtime + "/bus";
}

// One conversation with a bus, each step bounded by the same deadline.
class Probe {
 public:
  explicit Probe(Clock::time_point deadline) : deadline_(deadline) {}
  ~Probe() {
    if (fd_ >= 0) ::close(fd_);
  }

  SessionBusCheck::Verdict Run(const QByteArray& path, bool abstract) {
    if (!Connect(path, abstract)) return SessionBusCheck::Verdict::kUnreachable;
    const QByteArray auth = QByteArray(1, '\0') + "AUTH EXTERNAL " +
                            QByteArray::number(::geteuid()).toHex() + "\r\n";
    if (!Send(auth)) return SessionBusCheck::Verdict::kSilent;
    const QByteArray reply = ReceiveLine();
    // A bus that refuses us has still answered: Qt will not wait for it.
    if (!reply.startsWith("OK ")) return reply.isEmpty() ? SessionBusCheck::Verdict::kSilent
                                                        : SessionBusCheck::Verdict::kAnswered;
    if (!Send("BEGIN\r\n" + HelloMessage())) return SessionBusCheck::Verdict::kSilent;
    return ReceiveAny() ? SessionBusCheck::Verdict::kAnswered : SessionBusCheck::Verdict::kSilent;
  }

 private:
  int MillisecondsLeft() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now());
    return left.count() > 0 ? int(left.count()) : 0;
  }
  bool WaitFor(short events) const {
    pollfd p{fd_, events, 0};
    for (;;) {
      const int n = ::poll(&p, 1, MillisecondsLeft());
      if (n < 0 && errno == EINTR) continue;
      return n > 0 && (p.revents & events);
    }
  }
  bool Connect(const QByteArray& path, bool abstract) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const qsizetype offset = abstract ? 1 : 0;
    if (path.size() + offset >= qsizetype(sizeof addr.sun_path)) return false;
    std::memcpy(addr.sun_path + offset, path.constData(), size_t(path.size()));
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() +
                                       (abstract ? 0 : 1));
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd_ < 0) return false;
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&addr), length) == 0) return true;
    // A full backlog: the server does not take connections, which is silence too.
    return errno == EAGAIN || errno == EINPROGRESS ? WaitFor(POLLOUT) : false;
  }
  bool Send(const QByteArray& bytes) {
    qsizetype sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd_, bytes.constData() + sent, size_t(bytes.size() - sent),
                               MSG_NOSIGNAL);
      if (n > 0) {
        sent += n;
      } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        if (!WaitFor(POLLOUT)) return false;
      } else {
        return false;
      }
    }
    return true;
  }
  // Up to the first CR LF; empty when nothing came by the deadline.
  QByteArray ReceiveLine() {
    QByteArray line;
    while (!line.endsWith("\r\n") && line.size() < 512) {
      char c = 0;
      const ssize_t n = ::recv(fd_, &c, 1, 0);
      if (n == 1) {
        line.append(c);
      } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
        if (!WaitFor(POLLIN)) return {};
      } else {
        return line;
      }
    }
    return line;
  }
  bool ReceiveAny() {
    char buffer[64];
    for (;;) {
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
      if (n > 0) return true;
      if (n == 0 || (errno != EAGAIN && errno != EINTR) || !WaitFor(POLLIN)) return false;
    }
  }

  Clock::time_point deadline_;
  int fd_ = -1;
};

SessionBusCheck::Verdict Check(const std::optional<QByteArray>& address,
                               Clock::time_point deadline) {
  if (!address) return SessionBusCheck::Verdict::kUnchecked;
  bool abstract = false;
  const std::optional<QByteArray> path = UnixPathOf(*address, abstract);
  if (!path) return SessionBusCheck::Verdict::kUnchecked;
  return Probe(deadline).Run(*path, abstract);
}

}  // namespace

SessionBusCheck::SessionBusCheck(std::chrono::milliseconds deadline) {
  const Clock::time_point until = Clock::now() + deadline;
  worker_ = std::thread([this, address = SessionBusAddress(), until] {
    verdict_ = Check(address, until);
  });
}

SessionBusCheck::SessionBusCheck(const QByteArray& address, std::chrono::milliseconds deadline) {
  const Clock::time_point until = Clock::now() + deadline;
  worker_ = std::thread([this, address, until] { verdict_ = Check(address, until); });
}

SessionBusCheck::~SessionBusCheck() {
  if (worker_.joinable()) worker_.join();
}

SessionBusCheck::Verdict SessionBusCheck::Result() {
  if (worker_.joinable()) worker_.join();
  return verdict_;
}

bool SessionBusCheck::PassOverIfSilent() {
  if (Result() != Verdict::kSilent) return false;
  // Not a socket: connecting fails at once, and libdbus does not go looking for another bus.
  qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null");
  std::fputs("kestrove: the session bus does not answer; going on without it (no screen reader, "
             "no screen-lock watch on it)\n",
             stderr);
  return true;
}

}  // namespace kestrove
