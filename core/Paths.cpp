/*
 * Path helpers for '/' paths: name and extension come from plain character scans, existence checks
 * stat the native bytes, and AbsolutePath joins a relative path to the working folder and drops
 * "." and empty elements.
 */
#include "core/Paths.h"

#include <sys/stat.h>
#include <cerrno>
#include <unistd.h>

#include <QByteArray>
#include <QStringList>

#include "core/FileNameCodec.h"
#include "core/FileSystem.h"

namespace kestrove {

QString GetFileName(const QString& path) {
  const qsizetype cut = path.lastIndexOf(kPathSeparator);
  return cut < 0 ? path : path.mid(cut + 1);
}

QString GetFileExt(const QString& path) {
  for (qsizetype i = path.size() - 1; i >= 0; --i) {
    if (path[i] == kPathSeparator) return {};
    // Scanning back from the end, "a.tar.gz" gives "gz", "Notes.TXT" gives "txt" and "x.d/file"
    // gives nothing.
    if (path[i] == u'.') return path.mid(i + 1).toLower();
  }
  return {};
}

bool FileExists(const QString& path) {
  if (path.isEmpty()) return false;
  struct stat st {};
  // stat follows symbolic links, so a link to a missing file gives false.
  if (::stat(NativePath(path).constData(), &st) != 0) return false;
  return !S_ISDIR(st.st_mode);
}

bool IsFolder(const QString& path) {
  if (path.isEmpty()) return false;
  struct stat st {};
  return ::stat(NativePath(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// The working folder's name as its bytes say it; empty when it cannot be read.
QString WorkingFolder() {
  QByteArray buffer(4096, Qt::Uninitialized);
  while (!::getcwd(buffer.data(), size_t(buffer.size()))) {
    if (errno != ERANGE) return {};
    // getcwd fails with ERANGE while the name does not fit, and the buffer doubles, 4096 then
    // 8192, until it does.
    buffer.resize(buffer.size() * 2);
  }
  return DecodeFileName(QByteArrayView(buffer.constData()));
}

}  // namespace

QString AbsolutePath(const QString& path) {
  QString whole = path;
  if (!path.startsWith(kPathSeparator)) {
    const QString folder = WorkingFolder();
    if (path.isEmpty() || folder.isEmpty()) return path;  // nothing to go from
    whole = folder + kPathSeparator + path;
  }
  QStringList kept;
  for (const QString& element : whole.split(kPathSeparator, Qt::SkipEmptyParts))
    if (element != QStringLiteral(".")) kept << element;
  // With working folder "/home/u", "./a//b" becomes "/home/u/a/b", and "/" alone keeps no element
  // and gives "/".
  return kPathSeparator + kept.join(kPathSeparator);
}

}  // namespace kestrove
