#pragma once
#include <QString>
#include <string_view>

#include "core/Bytes.h"
#include "core/FileSystem.h"

namespace kestrove {

class JobProgress;

// Replaces the contents of `path` with `data` so that a failure at any point (disk full, quota,
// file-size limit, I/O error, a killed process) leaves the previous contents readable. `data` is
// written from where it lies (a text view hands over its own bytes), never copied.
//
// - An ordinary file, or a new one: the bytes go to a new file in the same folder; every
//   write's byte count, the fsync and the close are checked; the new file gets the old file's
//   permission bits (all of st_mode's 07777) and, where the process may set them, its owner and
//   group; then it is renamed over the target and the folder is fsynced. A new file gets the
//   usual 0666 less the umask. The new file is unnamed (O_TMPFILE) until it is complete, so a
//   process killed while writing leaves nothing behind; where the file system has no unnamed
//   files it is a hidden ".NAME.save-XXXX" file, removed on any failure. The target is not
//   touched before the rename.
// - A file that cannot be replaced because the folder may not be written (or it is another's in
//   a sticky folder) but that may itself be written is written in place: its old contents are
//   kept in memory and put back if the new ones cannot be written whole.
// - A symbolic link is followed (chains too): its final target is written, the link stays a link.
// - A file with several hard links is written in place, so that every name keeps seeing one
//   file: first a complete copy of the old contents goes to a backup file in the same folder
//   (fsynced; skipped where the folder may not be written), space for the new contents is
//   reserved where the file system can, then the new bytes are written and fsynced. If that
//   fails the old contents are written back; the backup is removed once the file holds either
//   the new or the old contents again. Should even that fail, the backup is kept and its path
//   is named in the error's description (or the description says the old contents are lost),
//   until the file is next saved whole.
// - A device or pipe is written in place (there is no file to replace).
// - A folder is refused with EISDIR.
//
// A save that is killed cannot clean up after itself: every named file it makes is locked while
// the save runs and noted in the save journal (SaveJournal.h) with how far the save got, so that
// the next start and the next save find what it left and remove whatever is certainly stale.
// Before writing, the save removes the stale temporaries of its folder and what the journal
// allows; once the file is written whole, the backups earlier interrupted saves of it had to
// keep go too.
//
// With `progress` (a save on a worker thread), the bytes go out a few megabytes at a time and are
// counted there against a total of data.size(), and a stop asked for there ends the save with
// ErrorNumber::kCancelled as long as the old contents are still the file's: the new file is
// dropped before it is renamed, a file written in place gets its old contents back. A device or
// a pipe is written to the end (what it took cannot be taken back), and a stop asked for after
// the rename is too late: the save has succeeded.
FileError WriteFileSafely(const QString& path, std::string_view data,
                          JobProgress* progress = nullptr);

}  // namespace kestrove
