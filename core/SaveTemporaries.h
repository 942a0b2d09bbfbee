#pragma once
#include <QByteArray>
#include <sys/types.h>

#include <functional>

#include "core/FileHandle.h"

namespace kestrove {

// The files a save puts next to the file it writes: ".NAME.save-XXXX" for the new contents,
// ".NAME.backup-XXXX" for a copy of the old ones, XXXX being a random number in base 36. NAME
// is the file's name, cut short where the whole would be longer than the folder allows.
//
// A save holds a lock (flock) on each such file from the moment it has a name until the name is
// gone: a file whose lock can be taken belongs to no save that is still running (a killed
// process loses its locks at once), however young or old it is. Only such a file of this user
// is ever removed as stale.

QByteArray FolderOf(const QByteArray& path);
QByteArray NameOf(const QByteArray& path);

// Creates a new, empty file readable and writable by its owner only, next to `target`, and takes
// its lock; 0 or an errno. `claim` then holds the lock until it is closed (after the file is
// renamed or removed). `beforeCreating`, when given, hears each name before it is tried, so
// that a record of it exists before the file does.
int CreateSiblingFile(const QByteArray& target, const char* purpose, FileHandle& handle,
                      QByteArray& created, FileHandle& claim,
                      const std::function<void(const QByteArray&)>& beforeCreating = {});

// Takes the lock of the unnamed file open as `fd` (O_TMPFILE), before it gets a name; `claim`
// holds it. 0 or an errno.
int ClaimUnnamedFile(int fd, FileHandle& claim);

// Gives the unnamed file open as `fd` (O_TMPFILE) a fresh ".NAME.save-XXXX" name next to
// `target`; 0 or an errno.
int LinkUnnamedFile(int fd, const QByteArray& target, QByteArray& created);

// Removes the file at `path` if it is certainly a stale one of ours: a regular file of this
// user with one name, whose lock no save holds, and, where `dev` and `ino` are given (not 0),
// still the very file they name. True when it was removed or was not there.
bool RemoveIfStale(const QByteArray& path, dev_t dev = 0, ino_t ino = 0);

// Removes the ".NAME.save-XXXX" files in `folder` that saves killed before their rename left
// behind: those of this user that no running save holds. Backups are left alone: a backup may
// hold the only whole copy of a file whose in-place write was cut short (the save journal says
// which may go).
void RemoveStaleTemporaries(const QByteArray& folder);

}  // namespace kestrove
