#pragma once
#include <QString>

namespace kestrove {

// The folder separator of this system's paths.
inline constexpr QChar kPathSeparator = u'/';

// The characters of `path` after its last separator; the whole path when it has none.
QString GetFileName(const QString& path);
// The lower-case extension of `path`: the characters after the last "." of its last element;
// empty when that element has no ".".
QString GetFileExt(const QString& path);
// True when the length of `path` can be read: an existing file, empty ones included.
// A folder has no length and does not count.
bool FileExists(const QString& path);
// True when `path` names an existing folder (following symbolic links).
bool IsFolder(const QString& path);
// `path` from the root: a relative one is taken from the working folder, whose name is read as
// bytes (FileNameCodec.h) so that a folder whose name is not UTF-8 stays itself. "." and empty
// elements go; ".." stays (after a symbolic link it is not the folder before it).
QString AbsolutePath(const QString& path);

}  // namespace kestrove
