#pragma once
// File-system fixtures for the save tests: small mounts that make a disk full or a folder
// read-only for real, byte-level file helpers, a child process with a file-size limit and one
// without root's privileges.
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>

inline std::string ReadFileBytes(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  const QByteArray b = f.readAll();
  return std::string(b.constData(), size_t(b.size()));
}

inline void WriteFileBytes(const QString& path, const std::string& bytes) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
  f.write(bytes.data(), qint64(bytes.size()));
}

inline mode_t ModeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

inline void SetMode(const QString& path, mode_t mode) {
  ::chmod(QFile::encodeName(path).constData(), mode);
}

// Names in `dir` other than those listed: what a save left behind.
inline QStringList StrayFiles(const QString& dir, const QStringList& expected) {
  QStringList stray;
  for (const QString& name : QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                 QDir::NoDotAndDotDot))
    if (!expected.contains(name)) stray << name;
  return stray;
}

// A mount on a fresh folder, undone when the object goes. `error` says why it could not be made
// (no privilege, no mount support), and the tests that need it skip with that text.
class ScopedMount {
 public:
  // A tmpfs of `size` bytes.
  static ScopedMount Tmpfs(const QString& dir, const QString& size) {
    ScopedMount m(dir);
    const QByteArray options = "size=" + size.toUtf8();
    if (::mount("tmpfs", m.native_.constData(), "tmpfs", 0, options.constData()) != 0)
      m.error_ = QStringLiteral("cannot mount a tmpfs: ") + QString::fromLocal8Bit(strerror(errno));
    else
      m.mounted_ = true;
    return m;
  }
  // `source` seen read-only at `dir`.
  static ScopedMount ReadOnlyBind(const QString& source, const QString& dir) {
    ScopedMount m(dir);
    const QByteArray src = QFile::encodeName(source);
    if (::mount(src.constData(), m.native_.constData(), nullptr, MS_BIND, nullptr) != 0) {
      m.error_ = QStringLiteral("cannot bind-mount: ") + QString::fromLocal8Bit(strerror(errno));
      return m;
    }
    m.mounted_ = true;
    if (::mount(nullptr, m.native_.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                nullptr) != 0)
      m.error_ = QStringLiteral("cannot make a bind mount read-only: ") +
                 QString::fromLocal8Bit(strerror(errno));
    return m;
  }

  ScopedMount(ScopedMount&& other) noexcept
      : native_(other.native_), mounted_(other.mounted_), error_(other.error_) {
    other.mounted_ = false;
  }
  ~ScopedMount() {
    if (mounted_) ::umount2(native_.constData(), MNT_DETACH);
  }
  bool ok() const { return mounted_ && error_.isEmpty(); }
  std::string error() const { return error_.toStdString(); }

 private:
  explicit ScopedMount(const QString& dir) : native_(QFile::encodeName(dir)) {
    QDir().mkpath(dir);
  }
  QByteArray native_;
  bool mounted_ = false;
  QString error_;
};

// Runs `body` in a child process whose files may not grow beyond `limitBytes`, with SIGXFSZ
// ignored so an oversized write fails with EFBIG instead of killing it. Returns the child's exit
// status (what `body` returned, 0 to 255) or -1 when it did not exit normally.
inline int RunWithFileSizeLimit(rlim_t limitBytes, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {limitBytes, limitBytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(254);
    ::_exit(body() & 0xff);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What RunUnprivileged returns when the child could not give up root.
inline constexpr int kCannotDropPrivileges = 253;

// Runs `body` as a user that file modes apply to: in this process for a normal user; for root,
// which reads and writes anything, in a child process that first becomes "nobody" (65534), so a
// file of mode 000 really cannot be read. Returns what `body` returned (0 to 255),
// kCannotDropPrivileges, or -1 when the child did not exit normally.
inline int RunUnprivileged(const std::function<int()>& body) {
  if (::geteuid() != 0) return body() & 0xff;
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    const uid_t nobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0 ||
        ::geteuid() == 0)
      ::_exit(kCannotDropPrivileges);
    ::_exit(body() & 0xff);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// 0 when every check holds, else the number (from 1) of the first that does not: how a child
// process reports which check failed through its exit status.
inline int FirstFailed(std::initializer_list<bool> checks) {
  int n = 0;
  for (bool ok : checks) {
    ++n;
    if (!ok) return n;
  }
  return 0;
}
