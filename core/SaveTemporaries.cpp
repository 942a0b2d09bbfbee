#include "core/SaveTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

namespace kestrove {

namespace {

constexpr int kAttempts = 100;
constexpr char kSaveTag[] = ".save-";
// A 64-bit number in base 36 has at most 13 digits.
constexpr qsizetype kMaxSuffixDigits = 13;

// The longest name `folder` takes: NAME_MAX on most file systems, less on some (eCryptfs).
qsizetype LongestName(const QByteArray& folder) {
  const long longest = ::pathconf(folder.constData(), _PC_NAME_MAX);
  return longest > 0 && longest < NAME_MAX ? qsizetype(longest) : qsizetype(NAME_MAX);
}

// The start of `name` that leaves `room` bytes, cut before a UTF-8 continuation byte so that a
// readable name stays readable. At least one byte is kept: the name of a temporary must not be
// empty to be told from others.
QByteArray NameStart(const QByteArray& name, qsizetype room) {
  if (name.size() <= room) return name;
  qsizetype cut = room < 1 ? 1 : room;
  for (int back = 0; back < 3 && cut > 1 && (uchar(name[cut]) & 0xC0) == 0x80; ++back) --cut;
  return name.left(cut);
}

// ".NAME.purpose-XXXX": the file's name is shortened as far as the folder's limit on names
// needs, so that a file whose name is already near that limit can still be saved. Names are
// told apart by the random number, never by the file's name.
QByteArray RandomSiblingName(const QByteArray& target, const char* purpose) {
  static std::mt19937_64 random{std::random_device{}()};
  const QByteArray folder = FolderOf(target);
  const QByteArray tail = QByteArray(".") + purpose + '-';
  const qsizetype room = LongestName(folder) - 1 - tail.size() - kMaxSuffixDigits;
  return folder + "/." + NameStart(NameOf(target), room) + tail +
         QByteArray::number(qulonglong(random()), 36);
}

bool IsBase36Digits(const QByteArray& text) {
  if (text.isEmpty() || text.size() > kMaxSuffixDigits) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// ".NAME.save-XXXX" with a name of at least one character.
bool IsSaveTemporaryName(const QByteArray& name) {
  const qsizetype tag = name.lastIndexOf(kSaveTag);
  return name.startsWith('.') && tag > 1 &&
         IsBase36Digits(name.mid(tag + qsizetype(sizeof kSaveTag) - 1));
}

bool IsOwnLoneFile(const struct stat& st) {
  return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid();
}

// Removes `name` in the folder open as `dirFd` when it is a file of ours that no save holds:
// its lock is taken first, so a save that is creating it waits, then finds it gone.
bool RemoveIfStaleAt(int dirFd, const char* name, dev_t dev, ino_t ino) {
  struct stat st {};
  if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno == ENOENT;
  if (!IsOwnLoneFile(st) || (ino != 0 && (st.st_dev != dev || st.st_ino != ino))) return false;
  FileHandle file(::openat(dirFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) return errno == ENOENT;
  struct stat opened {};
  if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(file.get(), &opened) != 0 ||
      opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
    return false;
  return ::unlinkat(dirFd, name, 0) == 0 || errno == ENOENT;
}

// Takes the lock of the file open as `fd` for as long as `claim` (a second descriptor of the
// same open file) stays open, so the file itself may be closed before its rename.
int Claim(int fd, FileHandle& claim) {
  claim.Reset(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
  if (!claim.valid()) return errno;
  while (::flock(claim.get(), LOCK_EX) != 0)
    if (errno != EINTR) return errno;
  return 0;
}

}  // namespace

QByteArray FolderOf(const QByteArray& path) {
  const qsizetype cut = path.lastIndexOf('/');
  if (cut < 0) return QByteArrayLiteral(".");
  if (cut == 0) return QByteArrayLiteral("/");
  return path.left(cut);
}

QByteArray NameOf(const QByteArray& path) {
  const qsizetype cut = path.lastIndexOf('/');
  return cut < 0 ? path : path.mid(cut + 1);
}

int CreateSiblingFile(const QByteArray& target, const char* purpose, FileHandle& handle,
                      QByteArray& created, FileHandle& claim,
                      const std::function<void(const QByteArray&)>& beforeCreating) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const QByteArray candidate = RandomSiblingName(target, purpose);
    if (beforeCreating) beforeCreating(candidate);
    const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno != EEXIST) return errno;
      continue;
    }
    handle.Reset(fd);
    if (const int err = Claim(fd, claim)) {
      ::unlink(candidate.constData());
      return err;
    }
    // Between its creation and its lock, another save's clean-up may have taken the file for a
    // stale one and removed it: then it has no name any more, and another is tried.
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_nlink > 0) {
      created = candidate;
      return 0;
    }
  }
  return EEXIST;
}

int ClaimUnnamedFile(int fd, FileHandle& claim) { return Claim(fd, claim); }

// Through /proc first, which needs no privilege; AT_EMPTY_PATH where /proc is not mounted
// (it needs CAP_DAC_READ_SEARCH on older kernels).
int LinkUnnamedFile(int fd, const QByteArray& target, QByteArray& created) {
  const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(fd);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const QByteArray candidate = RandomSiblingName(target, "save");
    int rc = ::linkat(AT_FDCWD, procPath.constData(), AT_FDCWD, candidate.constData(),
                      AT_SYMLINK_FOLLOW);
    if (rc != 0 && errno == ENOENT)
      rc = ::linkat(fd, "", AT_FDCWD, candidate.constData(), AT_EMPTY_PATH);
    if (rc == 0) {
      created = candidate;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

bool RemoveIfStale(const QByteArray& path, dev_t dev, ino_t ino) {
  FileHandle dir(::open(FolderOf(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!dir.valid()) return errno == ENOENT;
  return RemoveIfStaleAt(dir.get(), NameOf(path).constData(), dev, ino);
}

void RemoveStaleTemporaries(const QByteArray& folder) {
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return;
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (IsSaveTemporaryName(QByteArray(entry->d_name)))
      RemoveIfStaleAt(dirFd, entry->d_name, 0, 0);
  }
  ::closedir(dir);
}

}  // namespace kestrove
