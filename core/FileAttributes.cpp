/*
 * Reads and sets a file's permission bits through stat and chmod, turning a failure's errno into a
 * FileError. An empty path fails as ENOENT without any system call.
 */
#include "core/FileAttributes.h"

#include <sys/stat.h>

#include <cerrno>

namespace kestrove {

FileError GetFileAttributes(const QString& path, FileAttributes& attributes) {
  if (path.isEmpty()) return FileErrorFromErrno(ENOENT);
  struct stat st {};
  if (::stat(NativePath(path).constData(), &st) != 0) return FileErrorFromErrno(errno);
  // The file-type bits are dropped, so only permission, setuid, setgid and sticky bits remain.
  attributes = st.st_mode & 07777;
  return {};
}

FileError SetFileAttributesNormal(const QString& path) {
  FileAttributes attributes = 0;
  if (FileError error = GetFileAttributes(path, attributes); error.failed()) return error;
  // A file that is already owner-writable is left alone, and no chmod runs.
  if (!IsReadOnly(attributes)) return {};
  return SetFileAttributes(path, attributes | S_IWUSR);
}

FileError SetFileAttributes(const QString& path, FileAttributes attributes) {
  if (path.isEmpty()) return FileErrorFromErrno(ENOENT);
  if (::chmod(NativePath(path).constData(), attributes & 07777) != 0)
    return FileErrorFromErrno(errno);
  return {};
}

}  // namespace kestrove
