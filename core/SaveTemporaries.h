#pragma once
#include <QByteArray>

#include "core/FileHandle.h"

namespace kestrove {

// The files a save puts next to the file it writes: ".NAME.save-XXXX" for the new contents,
// ".NAME.backup-XXXX" for a copy of the old ones, XXXX being a random number in base 36. NAME
// is the file's name, cut short where the whole would be longer than the folder allows.

QByteArray FolderOf(const QByteArray& path);
QByteArray NameOf(const QByteArray& path);

// Creates a new, empty file readable and writable by its owner only, next to `target`;
// 0 or an errno.
int CreateSiblingFile(const QByteArray& target, const char* purpose, FileHandle& handle,
                      QByteArray& created);

// Gives the unnamed file open as `fd` (O_TMPFILE) a fresh ".NAME.save-XXXX" name next to
// `target`; 0 or an errno.
int LinkUnnamedFile(int fd, const QByteArray& target, QByteArray& created);

// Removes the ".NAME.save-XXXX" files in `folder` that a save killed before its rename left
// behind: those of this user, older than a minute (a younger one may belong to a save still
// running in another window). Backups are left alone: a backup may hold the only whole copy of
// a file whose in-place write was cut short.
void RemoveStaleTemporaries(const QByteArray& folder);

}  // namespace kestrove
