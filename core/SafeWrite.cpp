#include "core/SafeWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>

#include "core/FileHandle.h"
#include "core/JobProgress.h"
#include "core/SafeWriteHooks.h"
#include "core/SaveJournal.h"
#include "core/SaveRecord.h"
#include "core/SaveTemporaries.h"

namespace kestrove {

namespace {

constexpr int kMaxSymlinkHops = 40;  // as the kernel's own limit before ELOOP

// Follows symbolic links from `path` to the file they finally name (which may not exist yet).
int ResolveSymlinks(const QByteArray& path, QByteArray& target) {
  QByteArray current = path;
  for (int hops = 0;; ++hops) {
    struct stat st {};
    if (::lstat(current.constData(), &st) != 0) {
      if (errno != ENOENT) return errno;
      target = current;
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      target = current;
      return 0;
    }
    if (hops >= kMaxSymlinkHops) return ELOOP;
    QByteArray link(PATH_MAX, '\0');
    const ssize_t n = ::readlink(current.constData(), link.data(), size_t(link.size()));
    if (n < 0) return errno;
    if (n >= link.size()) return ENAMETOOLONG;
    link.truncate(n);
    current = link.startsWith('/') ? link : FolderOf(current) + '/' + link;
  }
}

// Counts the bytes a save writes and tells when the user has asked it to stop. Only writes that
// can still be taken back stop: a device's or a pipe's bytes are gone once written.
struct Meter {
  JobProgress* progress = nullptr;
  bool mayStop = false;

  bool StopAsked() const { return mayStop && progress && progress->StopAsked(); }
  void Wrote(ssize_t bytes) const {
    if (progress) progress->Add(bytes);
  }
  // A piece small enough that the count moves and a stop is seen within a moment on a slow disk.
  size_t Piece() const { return progress ? size_t(8) << 20 : size_t(1) << 30; }
};

ssize_t SystemWrite(int fd, const char* data, size_t size, off_t offset) {
  if (const auto& hook = CurrentSafeWriteHooks().write) return hook(fd, data, size, offset);
  return offset < 0 ? ::write(fd, data, size) : ::pwrite(fd, data, size, offset);
}

// Writes all of [data, data + size) at `offset`, or at the file's current offset when it is
// negative; 0 or an errno (ECANCELED: stopped as `meter` asked). A write that takes fewer bytes
// than offered is continued; one that takes none is a full device.
int WriteAll(int fd, const char* data, size_t size, off_t offset = -1, const Meter& meter = {}) {
  while (size > 0) {
    if (meter.StopAsked()) return ECANCELED;
    const size_t chunk = std::min(size, meter.Piece());
    const ssize_t n = SystemWrite(fd, data, chunk, offset);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return ENOSPC;
    meter.Wrote(n);
    data += n;
    size -= size_t(n);
    if (offset >= 0) offset += n;
  }
  return 0;
}

int ReadAll(int fd, Bytes& out) {
  out.clear();
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::pread(fd, buffer, sizeof buffer, off_t(out.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    out.append(buffer, size_t(n));
  }
}

// Some file systems cannot fsync a folder; that is no reason to call a save failed.
int SyncFolder(const QByteArray& folder) {
  FileHandle dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return errno;
  if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return 0;
}

mode_t CurrentUmask() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (status.open(QIODevice::ReadOnly)) {
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
      if (line.startsWith("Umask:")) {
        bool ok = false;
        const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
        if (ok) return mode_t(mask);
      }
    }
  }
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}

// A file system without permission bits (FAT) refuses them with ENOSYS, EOPNOTSUPP or EPERM. The
// files handed to this are the save's own, so EPERM can mean nothing else here.
int SetMode(int fd, mode_t mode) {
  if (::fchmod(fd, mode) == 0) return 0;
  return errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM ? 0 : errno;
}

// Gives the new file the old one's owner, group and permission bits. The owner can only be
// changed by a privileged process; the group also by a member of it. What may not be set is
// left as created. The mode is set last because a change of owner clears set-user-ID bits.
int CopyOwnershipAndMode(int fd, const struct stat& old) {
  struct stat now {};
  if (::fstat(fd, &now) != 0) return errno;
  if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && now.st_gid != old.st_gid)
      (void)::fchown(fd, uid_t(-1), old.st_gid);
  }
  return SetMode(fd, old.st_mode & 07777);
}

// Writes the new contents into the save's fresh file and gives it what the old file had (a new
// file: 0666 less the umask), all on disk before the file gets the target's name.
int FillNewFile(int fd, const struct stat* old, std::string_view data, const Meter& meter) {
  if (int err = WriteAll(fd, data.data(), data.size(), -1, meter)) return err;
  if (int err = old ? CopyOwnershipAndMode(fd, *old) : SetMode(fd, 0666 & ~CurrentUmask()))
    return err;
  return ::fsync(fd) == 0 ? 0 : errno;
}

// O_TMPFILE is refused with EOPNOTSUPP by file systems without it, with EISDIR by kernels before
// 3.11 (which read it as O_DIRECTORY) and with EINVAL where the flag is unknown.
bool UnnamedFilesRefused(int err) {
  return err == EOPNOTSUPP || err == EISDIR || err == EINVAL || err == ENOSYS;
}

// Failures of linkat that say this file system or process cannot name an unnamed file, as
// opposed to one that would fail a named file too (no space, I/O error).
bool LinkingRefused(int err) {
  return err == ENOENT || err == EPERM || err == EOPNOTSUPP || err == EINVAL || err == EXDEV;
}

int OpenUnnamedFile(const QByteArray& folder, FileHandle& file) {
  if (CurrentSafeWriteHooks().refuseUnnamedFiles) return EOPNOTSUPP;
  const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  file.Reset(fd);
  return 0;
}

// The new contents in a file that has no name until they are complete, so that a save killed
// before the link leaves nothing in the folder. Sets `refused` where this file system or process
// cannot have such a file; the caller then writes a named one. A stop asked for until the file
// is named leaves nothing behind either. `claim` holds the file's lock until after the rename.
int WriteUnnamedFile(const QByteArray& target, const struct stat* old, std::string_view data,
                     const Meter& meter, QByteArray& temp, FileHandle& claim, bool& refused) {
  FileHandle file;
  int err = OpenUnnamedFile(FolderOf(target), file);
  if (err) {
    refused = UnnamedFilesRefused(err);
    return err;
  }
  if ((err = ClaimUnnamedFile(file.get(), claim))) return err;
  if ((err = FillNewFile(file.get(), old, data, meter))) return err;
  if (meter.StopAsked()) return ECANCELED;
  if ((err = LinkUnnamedFile(file.get(), target, temp))) {
    refused = LinkingRefused(err);
    return err;
  }
  if ((err = file.Close())) ::unlink(temp.constData());
  return err;
}

// The same in a named temporary file, removed again on failure or when a stop was asked for.
// `record` notes it in the save journal, so that a killed save's file is found and removed.
int WriteNamedFile(const QByteArray& target, const struct stat* old, std::string_view data,
                   const Meter& meter, QByteArray& temp, FileHandle& claim, SaveRecord& record) {
  FileHandle file;
  if (int err = CreateSiblingFile(target, "save", file, temp, claim, [&](const QByteArray& name) {
        record.NoteFile(name, SaveRecord::Phase::kNewContents);
      }))
    return err;
  record.NoteFileOpen(file.get());
  int err = FillNewFile(file.get(), old, data, meter);
  if (const int closeErr = file.Close(); !err) err = closeErr;
  if (!err && meter.StopAsked()) err = ECANCELED;
  if (err) ::unlink(temp.constData());
  return err;
}

// The usual case: a complete new file, renamed over the old one.
int ReplaceByRename(const QByteArray& target, const struct stat* old, std::string_view data,
                    const Meter& meter) {
  const QByteArray folder = FolderOf(target);
  RemoveStaleTemporaries(folder);
  QByteArray temp;
  FileHandle claim;  // the temporary's lock, held until it has the target's name or none
  bool refused = false;
  int err = WriteUnnamedFile(target, old, data, meter, temp, claim, refused);
  std::optional<SaveRecord> record;
  if (refused) {
    record.emplace(target, old ? old->st_dev : 0, old ? old->st_ino : 0);
    err = WriteNamedFile(target, old, data, meter, temp, claim, *record);
  }
  if (!err && ::rename(temp.constData(), target.constData()) != 0) {
    err = errno;
    ::unlink(temp.constData());
  }
  if (record) record->End();
  return err ? err : SyncFolder(folder);
}

// Writes `data` over the file open as `fd` from its start and cuts it to that length.
int OverwriteInPlace(int fd, std::string_view data, const Meter& meter = {}) {
  if (int err = WriteAll(fd, data.data(), data.size(), 0, meter)) return err;
  if (::ftruncate(fd, off_t(data.size())) != 0) return errno;
  if (::fsync(fd) != 0) return errno;
  return 0;
}

// A complete copy of the old contents next to `target`, on disk before the file is touched;
// `claim` holds its lock for as long as it is there, and `record` notes it.
int WriteBackupFile(const QByteArray& target, const Bytes& old, QByteArray& backupPath,
                    FileHandle& claim, SaveRecord& record) {
  FileHandle backup;
  if (int err = CreateSiblingFile(target, "backup", backup, backupPath, claim,
                                  [&](const QByteArray& name) {
                                    record.NoteFile(name, SaveRecord::Phase::kCopyingOld);
                                  }))
    return err;
  record.NoteFileOpen(backup.get());
  int err = WriteAll(backup.get(), old.data(), old.size());
  if (!err && ::fsync(backup.get()) != 0) err = errno;
  if (const int closeErr = backup.Close(); !err) err = closeErr;
  if (err) {
    ::unlink(backupPath.constData());
    backupPath.clear();
  }
  return err;
}

// Reserving the space first turns most disk-full failures into one that touches nothing.
int ReserveSpace(int fd, size_t oldSize, size_t newSize) {
  if (newSize <= oldSize) return 0;
  if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, off_t(newSize)) == 0) return 0;
  return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
}

struct InPlaceResult {
  int err = 0;
  bool damaged = false;    // neither the new nor the old contents are in the file
  QByteArray keptBackup;   // where the old contents still are, when damaged
};

void Reached(SafeWriteHooks::Step step) {
  if (const auto& hook = CurrentSafeWriteHooks().reached) hook(step);
}

// Writes `data` over the file itself: where it must stay one file (several hard links) or
// cannot be replaced (a folder this user may not write). The old contents are kept in memory and
// put back if the new ones cannot be written whole; with `wantBackup` also in a backup file, so
// that a crash half way leaves them on disk too, noted in the save journal with how far the
// write has got. A stop asked for half way puts them back as well.
InPlaceResult WriteInPlace(const QByteArray& target, std::string_view data, bool wantBackup,
                           const Meter& meter) {
  InPlaceResult result;
  FileHandle file(::open(target.constData(), O_RDWR | O_CLOEXEC));
  if (!file.valid()) {
    result.err = errno;
    return result;
  }
  Bytes old;
  if ((result.err = ReadAll(file.get(), old))) return result;
  struct stat st {};
  ::fstat(file.get(), &st);
  std::optional<SaveRecord> record;
  if (wantBackup) record.emplace(target, st.st_dev, st.st_ino);
  QByteArray backup;
  FileHandle claim;  // the backup's lock, held for as long as it is there
  // In a folder this user may not write, the copy in memory is all there can be.
  if (wantBackup && (result.err = WriteBackupFile(target, old, backup, claim, *record)) &&
      result.err != EACCES && result.err != EPERM) {
    record->End();
    return result;
  }
  const auto dropBackup = [&] {
    if (!backup.isEmpty()) ::unlink(backup.constData());
    if (record) record->End();
  };
  if (!backup.isEmpty()) {
    Reached(SafeWriteHooks::Step::kBackupWritten);
    record->SetPhase(SaveRecord::Phase::kWritingInPlace);
  }
  if ((result.err = ReserveSpace(file.get(), old.size(), data.size()))) {
    dropBackup();
    return result;
  }
  result.err = OverwriteInPlace(file.get(), data, meter);
  if (const int restoreErr = result.err ? OverwriteInPlace(file.get(), old) : 0) {
    // A stop is nothing to report; the contents that could not be put back are. The backup
    // stays, and its entry in the journal with it, until the file is next saved whole.
    if (result.err == ECANCELED) result.err = restoreErr;
    result.damaged = true;
    result.keptBackup = backup;
    return result;
  }
  if (!backup.isEmpty()) {
    record->SetPhase(SaveRecord::Phase::kWritten);
    Reached(SafeWriteHooks::Step::kTargetWritten);
  }
  if (const int closeErr = file.Close(); !result.err) result.err = closeErr;
  dropBackup();
  if (!result.err && !backup.isEmpty()) result.err = SyncFolder(FolderOf(target));
  return result;
}

FileError InPlaceError(const InPlaceResult& result) {
  FileError error = FileErrorFromErrno(result.err);
  if (!result.damaged) return error;
  if (result.keptBackup.isEmpty())
    error.description += QStringLiteral("; the previous contents could not be put back");
  else
    error.description += QStringLiteral("; the previous contents are kept in ") +
                         QFile::decodeName(result.keptBackup);
  return error;
}

// A device or a pipe: there is nothing to replace, so the bytes go straight to it. Opening
// without blocking keeps a pipe with no reader from hanging the editor.
int WriteToSpecialFile(const QByteArray& target, std::string_view data, const Meter& meter) {
  FileHandle file(::open(target.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) return errno;
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  if (int err = WriteAll(file.get(), data.data(), data.size(), -1, meter)) return err;
  if (::fsync(file.get()) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return file.Close();
}

// Writes a regular file (or a new one, `st` then all zeros) the way its links and its folder
// allow.
FileError WriteRegularFile(const QByteArray& target, const struct stat& st, bool exists,
                           std::string_view data, const Meter& meter) {
  if (!exists) return FileErrorFromErrno(ReplaceByRename(target, nullptr, data, meter));
  if (st.st_nlink > 1) return InPlaceError(WriteInPlace(target, data, true, meter));
  const int err = ReplaceByRename(target, &st, data, meter);
  // A file this user may write in a folder they may not (or one with the sticky bit that is not
  // theirs): it cannot be replaced, so it is written where it is.
  if (err == EACCES || err == EPERM) return InPlaceError(WriteInPlace(target, data, false, meter));
  return FileErrorFromErrno(err);
}

}  // namespace

FileError WriteFileSafely(const QString& path, std::string_view data, JobProgress* progress) {
  if (path.isEmpty()) return FileErrorFromErrno(ENOENT);
  if (progress) progress->SetTotal(std::int64_t(data.size()));
  const Meter meter{progress, true};
  QByteArray target;
  if (int err = ResolveSymlinks(NativePath(path), target)) return FileErrorFromErrno(err);

  struct stat st {};
  const bool exists = ::stat(target.constData(), &st) == 0;
  if (!exists && errno != ENOENT) return FileErrorFromErrno(errno);
  if (!exists) st = {};
  if (exists && S_ISDIR(st.st_mode)) return FileErrorFromErrno(EISDIR);
  if (exists && !S_ISREG(st.st_mode))
    return FileErrorFromErrno(WriteToSpecialFile(target, data, Meter{progress, false}));
  // What killed saves left that may go, goes first; once this file is written whole, so do the
  // backups that earlier saves of it had to keep.
  CleanUpInterruptedSaves();
  const FileError error = WriteRegularFile(target, st, exists, data, meter);
  if (!error.failed()) ForgetInterruptedSavesOf(target, st);
  return error;
}

}  // namespace kestrove
