#pragma once
// File-system fixtures for the save tests: small mounts that make a disk full or a folder
// read-only for real, byte-level file helpers, a child process with a file-size limit and one
// without root's privileges.
#include <grp.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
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

// Makes `bytes` the whole content of the file at `path`. A file that cannot be written fails
// the test that asked, and gives false.
inline bool WriteFileBytes(const QString& path, const std::string& bytes) {
  QFile f(path);
  const bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                       f.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
  EXPECT_TRUE(written) << "cannot write " << path.toStdString();
  return written;
}

inline mode_t ModeOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

inline void SetMode(const QString& path, mode_t mode) {
  ::chmod(QFile::encodeName(path).constData(), mode);
}

inline ino_t Inode(const QString& path) {
  struct stat st {};
  ::stat(QFile::encodeName(path).constData(), &st);
  return st.st_ino;
}

// Sets a file's access and modification times `seconds` into the past.
inline void MakeOlder(const QString& path, int seconds) {
  struct timeval times[2] {};
  ::gettimeofday(&times[0], nullptr);
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ::utimes(QFile::encodeName(path).constData(), times);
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

  // A FAT file system of `megabytes` in an image file, mounted through FUSE (fusefat from
  // dosfstools' companion package): a file system that has neither unnamed files nor modes.
  static ScopedMount FatImage(const QString& image, const QString& dir, int megabytes) {
    ScopedMount m(dir);
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(megabytes) << 20)) {
      m.error_ = QStringLiteral("cannot make the image file");
      return m;
    }
    file.close();
    if (!RunTool(QStringLiteral("mkfs.vfat"), {image}, m.error_)) return m;
    if (!RunTool(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), image, dir},
                 m.error_))
      return m;
    // fusefat may report success without mounting anything (no access to /dev/fuse).
    struct stat inside {}, outside {};
    if (::stat(m.native_.constData(), &inside) != 0 ||
        ::stat((m.native_ + "/..").constData(), &outside) != 0 || inside.st_dev == outside.st_dev) {
      m.error_ = QStringLiteral("fusefat did not mount the image");
      return m;
    }
    m.mounted_ = true;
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
  static bool RunTool(const QString& tool, const QStringList& args, QString& error) {
    QProcess process;
    process.start(tool, args);
    if (process.waitForFinished(20000) && process.exitStatus() == QProcess::NormalExit &&
        process.exitCode() == 0)
      return true;
    error = tool + QStringLiteral(" failed: ") + process.errorString() + u' ' +
            QString::fromLocal8Bit(process.readAllStandardError());
    return false;
  }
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

// Runs `body` in a child process; returns the child's wait status (WIFEXITED, WIFSIGNALED...).
inline int RunInChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) ::_exit(body() & 0xff);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

inline constexpr uid_t kNobody = 65534;

// Runs `body` in a child process as the unprivileged user 65534 (group 65534, no other groups).
// Returns what `body` returned, 253 when the child could not change user, -1 when it did not
// exit normally. Only root can do this; the tests that need it skip otherwise.
inline int RunAsNobody(const std::function<int()>& body) {
  const int status = RunInChild([&] {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
        ::setresuid(kNobody, kNobody, kNobody) != 0)
      return 253;
    return body();
  });
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What RunUnprivileged returns when the child could not give up root.
inline constexpr int kCannotDropPrivileges = 253;

// Runs `body` as a user that file modes apply to: in this process for a normal user; for root,
// which reads and writes anything, as "nobody" in a child process (RunAsNobody), so a file of
// mode 000 really cannot be read.
inline int RunUnprivileged(const std::function<int()>& body) {
  if (::geteuid() != 0) return body() & 0xff;
  return RunAsNobody(body);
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
