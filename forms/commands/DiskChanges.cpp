/*
 * Keeps the file's stamp as the editor left it and compares a fresh FileStamp::Of against it.
 * told_ starts equal to it, so ChangedSinceLastTold reports each new stamp once.
 */
#include "forms/commands/DiskChanges.h"

namespace kestrove {

void DiskChanges::Remember(const QString& path) { Remember(path, FileStamp::Of(path)); }

void DiskChanges::Remember(const QString& path, const FileStamp& asRead) {
  path_ = path;
  known_ = asRead;
  told_ = known_;
}

void DiskChanges::Forget() {
  path_.clear();
  known_ = told_ = FileStamp{};
}

bool DiskChanges::ChangedOnDisk(const QString& path) const {
  if (path_.isEmpty() || path != path_ || !known_.exists) return false;
  const FileStamp now = FileStamp::Of(path_);
  return now.exists && !(now == known_);
}

bool DiskChanges::ChangedSinceLastTold() {
  if (!ChangedOnDisk(path_)) return false;
  const FileStamp now = FileStamp::Of(path_);
  // A stamp already reported is not reported again.
  if (now == told_) return false;
  told_ = now;
  return true;
}

}  // namespace kestrove
