#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <QString>

#include "core/FileSystem.h"

namespace kestrove {

// A file's attributes here are its permission bits (st_mode & 07777). "Read-only" is the
// owner-write bit being clear: the bit itself is tested, not whether this process may write,
// because a privileged process may write to any file.
using FileAttributes = mode_t;

// The attributes of `path` (a symbolic link is followed).
FileError GetFileAttributes(const QString& path, FileAttributes& attributes);
inline bool IsReadOnly(FileAttributes attributes) { return (attributes & S_IWUSR) == 0; }
// "Normal": the current bits plus owner-write; nothing else is taken away.
FileError SetFileAttributesNormal(const QString& path);
// Puts back exactly `attributes`, as read by GetFileAttributes.
FileError SetFileAttributes(const QString& path, FileAttributes attributes);

}  // namespace kestrove
