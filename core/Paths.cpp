#include "core/Paths.h"

#include <sys/stat.h>

#include "core/FileSystem.h"

namespace kestrove {

QString GetFileName(const QString& path) {
  const qsizetype cut = path.lastIndexOf(kPathSeparator);
  return cut < 0 ? path : path.mid(cut + 1);
}

QString GetFileExt(const QString& path) {
  for (qsizetype i = path.size() - 1; i >= 0; --i) {
    if (path[i] == kPathSeparator) return {};
    if (path[i] == u'.') return path.mid(i + 1).toLower();
  }
  return {};
}

bool FileExists(const QString& path) {
  if (path.isEmpty()) return false;
  struct stat st {};
  if (::stat(NativePath(path).constData(), &st) != 0) return false;
  return !S_ISDIR(st.st_mode);
}

bool IsFolder(const QString& path) {
  if (path.isEmpty()) return false;
  struct stat st {};
  return ::stat(NativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace kestrove
