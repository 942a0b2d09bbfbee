#include "core/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <climits>
#include <random>

namespace kestrove {

namespace {

constexpr int kMaxSymlinkHops = 40;  // as the kernel's own limit before ELOOP

// A file descriptor that is closed when it goes out of scope unless Close() was called, so the
// close's own error can be checked on the success path.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // 0 or the errno of close().
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_ = -1;
};

QByteArray FolderOf(const QByteArray& path) {
  const qsizetype cut = path.lastIndexOf('/');
  if (cut < 0) return QByteArrayLiteral(".");
  if (cut == 0) return QByteArrayLiteral("/");
  return path.left(cut);
}

QByteArray NameOf(const QByteArray& path) {
  const qsizetype cut = path.lastIndexOf('/');
  return cut < 0 ? path : path.mid(cut + 1);
}

// Follows symbolic links from `path` to the file they finally name (which may not exist yet).
int ResolveSymlinks(const QByteArray& path, QByteArray& target) {
  QByteArray current = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(current.constData(), &st) != 0) {
      if (errno != ENOENT) return errno;
      target = current;
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      target = current;
      return 0;
    }
    if (hops >= kMaxSymlinkHops) return ELOOP;
    QByteArray link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(current.constData(), link.data(), size_t(link.size()));
    if (n < 0) return errno;
    if (n >= link.size()) return ENAMETOOLONG;
    link.truncate(n);
    current = link.startsWith('/') ? link : FolderOf(current) + '/' + link;
  }
}

// Writes all of [data, data + size) at `offset`, or at the file's current offset when it is
// negative; 0 or an errno. A write that takes fewer bytes than offered is continued; one that
// takes none is a full device.
int WriteAll(int fd, const char* data, size_t size, off_t offset = -1) {
  while (size > 0) {
    const size_t chunk = size < (size_t(1) << 30) ? size : (size_t(1) << 30);
    const ssize_t n = offset < 0 ? ::write(fd, data, chunk) : ::pwrite(fd, data, chunk, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    data += n;
    size -= size_t(n);
    if (offset >= 0) offset += n;
  }
  return 0;
}

int ReadAll(int fd, Bytes& out) {
  out.clear();
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, off_t(out.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    out.append(buffer, size_t(n));
  }
}

// Some file systems cannot fsync a folder; that is no reason to call a save failed.
int SyncFolder(const QByteArray& folder) {
  FileHandle dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return errno;
  if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return 0;
}

mode_t CurrentUmask() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly)) {
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
      if (line.startsWith("Umask:")) {
        bool ok = false;
        const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
        if (ok) return mode_t(mask);
      }
    }
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// Creates a new, empty file readable and writable by its owner only, next to `target`.
int CreateSiblingFile(const QByteArray& target, const char* purpose, FileHandle& handle,
                      QByteArray& created) {
  static std::mt19937_64 random{std::random_device{}()};
  const QByteArray stem = FolderOf(target) + "/." + NameOf(target) + '.' + purpose + '-';
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QByteArray candidate = stem + QByteArray::number(qulonglong(random()), 36);
    const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      handle.Reset(fd);
      created = candidate;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Gives the new file the old one's owner, group and permission bits. The owner can only be
// changed by a privileged process; the group also by a member of it. What may not be set is
// left as created. The mode is set last because a change of owner clears set-user-ID bits.
int CopyOwnershipAndMode(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return errno;
  if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && now.st_gid != old.st_gid)
      (void)::fchown(fd, uid_t(-1), old.st_gid);
  }
  if (::fchmod(fd, old.st_mode & 07777) != 0) return errno;
  return 0;
}

// The usual case: a complete new file, renamed over the old one.
int ReplaceByRename(const QByteArray& target, const struct stat* old, const Bytes& data) {
  FileHandle file;
  QByteArray temp;
  if (int err = CreateSiblingFile(target, "save", file, temp)) return err;
  int err = WriteAll(file.get(), data.data(), data.size());
  if (!err) {
    if (old) {
      err = CopyOwnershipAndMode(file.get(), *old);
    } else if (::fchmod(file.get(), 0666 & ~CurrentUmask()) != 0) {
      err = errno;
    }
  }
  if (!err && ::fsync(file.get()) != 0) err = errno;
  if (const int closeErr = file.Close(); !err) err = closeErr;
  if (!err && ::rename(temp.constData(), target.constData()) != 0) err = errno;
  if (err) {
    ::unlink(temp.constData());
    return err;
  }
  return SyncFolder(FolderOf(target));
}

// Writes `data` over the file open as `fd` from its start and cuts it to that length.
int OverwriteInPlace(int fd, const Bytes& data) {
  if (int err = WriteAll(fd, data.data(), data.size(), 0)) return err;
  if (::ftruncate(fd, off_t(data.size())) != 0) return errno;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

// A file with several names: written in place so all of them keep naming one file, with a
// complete backup of the old contents to put back if the write fails half way.
int WriteSharedFileInPlace(const QByteArray& target, const Bytes& data, QByteArray& keptBackup) {
  FileHandle file(::open(target.constData(), O_RDWR | O_CLOEXEC));
  if (!file.valid()) return errno;
  Bytes old;
  if (int err = ReadAll(file.get(), old)) return err;

  FileHandle backup;
  QByteArray backupPath;
  if (int err = CreateSiblingFile(target, "backup", backup, backupPath)) return err;
  int err = WriteAll(backup.get(), old.data(), old.size());
  if (!err && ::fsync(backup.get()) != 0) err = errno;
  if (const int closeErr = backup.Close(); !err) err = closeErr;
  if (err) {
    ::unlink(backupPath.constData());
    return err;
  }

  // Reserving the space first turns most disk-full failures into one that touches nothing.
  if (data.size() > old.size() &&
      ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(data.size())) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    err = errno;
    ::unlink(backupPath.constData());
    return err;
  }

  err = OverwriteInPlace(file.get(), data);
  if (err && OverwriteInPlace(file.get(), old) != 0) {
    keptBackup = backupPath;  // the file is damaged; the backup is all that holds the old text
    return err;
  }
  if (const int closeErr = file.Close(); !err) err = closeErr;
  ::unlink(backupPath.constData());
  if (!err) err = SyncFolder(FolderOf(target));
  return err;
}

// A device or a pipe: there is nothing to replace, so the bytes go straight to it. Opening
// without blocking keeps a pipe with no reader from hanging the editor.
int WriteToSpecialFile(const QByteArray& target, const Bytes& data) {
  FileHandle file(::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) return errno;
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  if (int err = WriteAll(file.get(), data.data(), data.size())) return err;
  if (::fsync(file.get()) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return file.Close();
}

}  // namespace

FileError WriteFileSafely(const QString& path, const Bytes& data) {
  if (path.isEmpty()) return FileErrorFromErrno(ENOENT);
  QByteArray target;
  if (int err = ResolveSymlinks(NativePath(path), target)) return FileErrorFromErrno(err);

  struct stat st {};
  if (::stat(target.constData(), &st) != 0) {
    if (errno != ENOENT) return FileErrorFromErrno(errno);
    return FileErrorFromErrno(ReplaceByRename(target, nullptr, data));
  }
  if (S_ISDIR(st.st_mode)) return FileErrorFromErrno(EISDIR);
  if (!S_ISREG(st.st_mode)) return FileErrorFromErrno(WriteToSpecialFile(target, data));
  if (st.st_nlink > 1) {
    QByteArray keptBackup;
    FileError error = FileErrorFromErrno(WriteSharedFileInPlace(target, data, keptBackup));
    if (!keptBackup.isEmpty())
      error.description += QStringLiteral("; the previous contents are kept in ") +
                           QFile::decodeName(keptBackup);
    return error;
  }
  return FileErrorFromErrno(ReplaceByRename(target, &st, data));
}

}  // namespace kestrove
