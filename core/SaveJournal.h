#pragma once
#include <QByteArray>
#include <sys/stat.h>

namespace kestrove {

// Where saves note what they put beside the files they write (SaveRecord), so that what a killed
// save left is found again wherever it lies: by the next start of the editor and by the next
// save of the same file. One folder per user: $XDG_STATE_HOME/kestrove/saves (by default
// ~/.local/state/kestrove/saves).
//
// A left entry is acted on only once its lock can be taken (no running save holds it), and a
// file it names is removed only while it is still the very file the save made, of this user,
// held by no one. What a left entry's file may be depends on how far its save got:
// - a named temporary of new contents, or a backup being copied: the target was never touched;
//   the file goes;
// - a backup of a file whose in-place write had finished: the file goes;
// - a backup of a file whose in-place write was cut short: it holds the only whole copy of the
//   old contents, so it stays (and the start says where it is) until the file is next saved
//   whole.
QByteArray SaveJournalFolder();

// At start (and before each save): everything left entries allow to go, goes. With `tellKept`,
// a backup kept for a file whose in-place write was cut short is named on standard error.
void CleanUpInterruptedSaves(bool tellKept = false);

// `target`, whose device and inode were `before` (0: a new file), has just been written whole:
// the backups kept by earlier interrupted saves of it go too.
void ForgetInterruptedSavesOf(const QByteArray& target, const struct stat& before);

}  // namespace kestrove
