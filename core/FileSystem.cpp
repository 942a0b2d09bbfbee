#include "core/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Numbers that the messages do not name get one of their own above the editor's range.
    default: e.number = 1000 + err; break;
  }
  return e;
}

QByteArray NativePath(const QString& path) { return EncodeFileName(path); }

FileError ReadWholeFile(const QString& path, Bytes& out) {
  if (path.isEmpty()) return FileErrorFromErrno(ENOENT);
  // Non-blocking, so that opening a pipe nobody writes to cannot hang the editor.
  FileHandle fd(::open(NativePath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (fd.get() < 0) return FileErrorFromErrno(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return FileErrorFromErrno(errno);
  if (S_ISDIR(st.st_mode)) return FileErrorFromErrno(EISDIR);
  // Only a regular file has an end: a device such as /dev/zero would fill memory, a pipe or a
  // terminal would wait for input.
  if (!S_ISREG(st.st_mode))
    return {ErrorNumber::kPathFileAccess, QStringLiteral("Not a regular file")};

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
