/*
 * Scans the per-user journal folder for entries that no running save holds. Each entry is opened,
 * locked without waiting and parsed by SaveRecord::Parse, then handed to a callback whose true
 * answer removes it. Start-up clean-up and the after-save forgetting share that scan and differ
 * only in which entries they match.
 */
#include "core/SaveJournal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QByteArray>
#include <cstdio>
#include <functional>

#include "core/FileHandle.h"
#include "core/SaveRecord.h"
#include "core/SaveTemporaries.h"

namespace kestrove {

namespace {

using Phase = SaveRecord::Phase;

// Reads from offset 0 with pread, so the descriptor's position does not matter; it stops at end or
// error, or once more than 64 KiB is gathered.
QByteArray ReadAll(int fd) {
  QByteArray text;
  char buffer[1024];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n <= 0 || text.size() > 64 * 1024) return text;
    text.append(buffer, n);
    at += n;
  }
}

// Calls `act` with every entry of the journal that no running save holds, its lock taken for
// the length of the call; an entry `act` returns true for is removed.
void ForEachLeftEntry(const std::function<bool(const SaveRecord::Contents&)>& act) {
  const QByteArray folder = SaveJournalFolder();
  DIR* dir = folder.isEmpty() ? nullptr : ::opendir(folder.constData());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    // Skips ".", ".." and any hidden name.
    if (entry->d_name[0] == '.') continue;
    FileHandle file(::openat(dirFd, entry->d_name, O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    // An entry that cannot be opened, or whose lock a running save holds, is skipped; the lock
    // lasts until the handle closes after any unlink.
    if (!file.valid() || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (act(SaveRecord::Parse(ReadAll(file.get())))) ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

bool RemoveFileOf(const SaveRecord::Contents& entry) {
  // An entry made before its file was named has nothing to remove.
  return entry.file.isEmpty() || RemoveIfStale(entry.file, entry.fileDev, entry.fileIno);
}

bool FileIsThere(const SaveRecord::Contents& entry) {
  return ::access(entry.file.constData(), F_OK) == 0;
}

}  // namespace

QByteArray SaveJournalFolder() {
  QByteArray state = qgetenv("XDG_STATE_HOME");
  if (!state.startsWith('/')) {
    const QByteArray home = qgetenv("HOME");
    if (!home.startsWith('/')) return {};
    state = home + "/.local/state";
  }
  return state + "/kestrove/saves";
}

void CleanUpInterruptedSaves(bool tellKept) {
  ForEachLeftEntry([tellKept](const SaveRecord::Contents& entry) {
    if (!entry.valid) return true;  // made and never written: there is nothing it names
    // Any phase but writing in place lets the noted file go; the entry stays if that removal
    // fails.
    if (entry.phase != Phase::kWritingInPlace) return RemoveFileOf(entry);
    // A backup already gone leaves nothing to keep.
    if (!FileIsThere(entry)) return true;
    if (tellKept)
      std::fprintf(stderr,
                   "kestrove: a save of %s was cut short while it wrote over the file; its "
                   "previous contents are kept in %s until the file is next saved\n",
                   entry.target.constData(), entry.file.constData());
    return false;
  });
}

void ForgetInterruptedSavesOf(const QByteArray& target, const struct stat& before) {
  ForEachLeftEntry([&](const SaveRecord::Contents& entry) {
    // Matches by path, or by device and inode when the target existed (st_ino 0 marks a new file).
    const bool same = entry.valid && (entry.target == target ||
                                      (before.st_ino != 0 && entry.targetDev == before.st_dev &&
                                       entry.targetIno == before.st_ino));
    return same && RemoveFileOf(entry);
  });
}

}  // namespace kestrove
