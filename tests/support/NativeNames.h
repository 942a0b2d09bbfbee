#pragma once
// Folder listings by bytes: Qt's own listing decodes names as UTF-8 and loses a file whose name
// is not, so tests of such names look at the folder the way the kernel shows it.
#include <dirent.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <string>
#include <vector>

// The names in `dir` (without "." and ".."), sorted.
inline std::vector<std::string> NativeNamesIn(const QByteArray& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.constData())) {
    while (const dirent* e = ::readdir(d)) {
      const std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Removes the files of `dir` by their bytes, so that a temporary folder holding names Qt cannot
// decode can still be removed.
inline void RemoveNativeFiles(const QByteArray& dir) {
  for (const std::string& name : NativeNamesIn(dir))
    ::unlink((dir + '/' + QByteArray::fromStdString(name)).constData());
}
