#pragma once
#include <sys/types.h>

#include <functional>

namespace kestrove {

// The few places where the save reaches the system that tests must be able to make fail or stop
// half way: a save killed after so many bytes, a write that fails once, a file system that has
// no unnamed files. Left empty, the save calls the system itself.
struct SafeWriteHooks {
  // Takes the place of write() (offset < 0) or pwrite(); same contract, errno included.
  std::function<ssize_t(int fd, const char* data, size_t size, off_t offset)> write;
  // Behaves as a file system that refuses O_TMPFILE (FAT, some network file systems).
  bool refuseUnnamedFiles = false;
  // Told when an in-place write has passed a step where no write marks it: its backup is
  // complete and synced (before the journal notes that the file is being written over), then
  // the file itself is written and synced, and noted so (before the backup goes).
  enum class Step { kBackupWritten, kTargetWritten };
  std::function<void(Step)> reached;
};

// Replaces the hooks of this process; SetSafeWriteHooks({}) restores the system calls.
void SetSafeWriteHooks(SafeWriteHooks hooks);
const SafeWriteHooks& CurrentSafeWriteHooks();

}  // namespace kestrove
