/*
 * Turns stat results into stamps: the path form stats the name's native bytes and passes a success
 * on to the struct form.
 */
#include "core/FileStamp.h"

#include <sys/stat.h>

#include "core/FileSystem.h"

namespace kestrove {

FileStamp FileStamp::Of(const QString& path) {
  FileStamp stamp;
  struct stat st {};
  // An empty path is never looked up, and a failed stat leaves exists false.
  if (path.isEmpty() || ::stat(NativePath(path).constData(), &st) != 0) return stamp;
  return Of(st);
}

FileStamp FileStamp::Of(const struct stat& st) {
  FileStamp stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modified = st.st_mtim;
  return stamp;
}

}  // namespace kestrove
