#pragma once
#include <QString>
#include <sys/stat.h>
#include <sys/types.h>

#include <ctime>

namespace kestrove {

// What tells one state of a file on disk from another without reading it: which file the name
// leads to (device and inode: a program that saves by renaming a new file over the old one
// changes them) and its size and modification time (one that writes in place changes those).
struct FileStamp {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};

  // The file `path` leads to now (symbolic links followed); a stamp with `exists` false when
  // there is none or it cannot be looked at.
  static FileStamp Of(const QString& path);
  // The file as fstat or stat described it.
  static FileStamp Of(const struct stat& st);

  friend bool operator==(const FileStamp& a, const FileStamp& b) {
    return a.exists == b.exists && a.device == b.device && a.inode == b.inode &&
           a.size == b.size && a.modified.tv_sec == b.modified.tv_sec &&
           a.modified.tv_nsec == b.modified.tv_nsec;
  }
};

}  // namespace kestrove
