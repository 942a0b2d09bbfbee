#include "core/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/FileHandle.h"
#include "core/FileNameCodec.h"

namespace kestrove {

FileError FileErrorFromErrno(int err) {
  FileError e;
  e.description = QString::fromLocal8Bit(std::strerror(err));
  switch (err) {
    case 0: e.number = ErrorNumber::kNone; break;
    case ENOENT: e.number = ErrorNumber::kFileNotFound; break;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ENOTDIR: e.number = ErrorNumber::kPathFileAccess; break;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: e.number = ErrorNumber::kDiskFull; break;
    case EIO: e.number = ErrorNumber::kDeviceIO; break;
    case ECANCELED: e.number = ErrorNumber::kCancelled; break;  // the user stopped it
    // Numbers that the messages do not name get one of their own above the editor's range.
    default: e.number = 1000 + err; break;
  }
  return e;
}

QByteArray NativePath(const QString& path) { return EncodeFileName(path); }

FileError OpenForReading(const QString& path, FileHandle& fd, struct stat& st) {
  if (path.isEmpty()) return FileErrorFromErrno(ENOENT);
  // Non-blocking, so that opening a pipe nobody writes to cannot hang the editor.
  fd.Reset(::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return FileErrorFromErrno(errno);
  if (::fstat(fd.get(), &st) != 0) return FileErrorFromErrno(errno);
  if (S_ISDIR(st.st_mode)) return FileErrorFromErrno(EISDIR);
  // Only a regular file has an end: a device such as /dev/zero would fill memory, a pipe or a
  // terminal would wait for input.
  if (!S_ISREG(st.st_mode))
    return {ErrorNumber::kPathFileAccess, QStringLiteral("Not a regular file")};
  return {};
}

FileError ReadUpTo(int fd, Bytes& out, size_t limit, bool& atEnd) {
  atEnd = false;
  while (out.size() < limit) {
    const size_t used = out.size();
    // Grown in steps that stay within the limit and any capacity reserved.
    const size_t step = std::min(limit - used, std::max<size_t>(64 * 1024, out.capacity() - used));
    out.resize(used + step);
    const ssize_t n = ::read(fd, out.data() + used, step);
    if (n < 0) {
      out.resize(used);
      if (errno == EINTR) continue;
      return FileErrorFromErrno(errno);
    }
    out.resize(used + size_t(n));
    if (n == 0) {
      atEnd = true;
      break;
    }
  }
  return {};
}

FileError ReadWholeFile(const QString& path, Bytes& out) {
  FileHandle fd;
  struct stat st {};
  if (const FileError error = OpenForReading(path, fd, st); error.failed()) return error;

  Bytes data;
  // The length is a hint only: a file may grow or shrink while it is read, and special files
  // report 0. Read until end of file; the spare byte lets the final read see the end without
  // growing the buffer.
  const size_t expected = st.st_size > 0 ? size_t(st.st_size) + 1 : 64 * 1024;
  data.reserve(expected + kReadSpareCapacity);
  data.resize(expected);
  size_t used = 0;
  for (;;) {
    if (used == data.size()) data.resize(data.size() * 2);
    const ssize_t n = ::read(fd.get(), data.data() + used, data.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return FileErrorFromErrno(errno);
    }
    if (n == 0) break;
    used += size_t(n);
  }
  data.resize(used);  // keeps the capacity
  out = std::move(data);
  return {};
}

}  // namespace kestrove
