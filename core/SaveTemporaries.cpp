#include "core/SaveTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <random>

namespace kestrove {

namespace {

constexpr int kAttempts = 100;
constexpr time_t kStaleAfterSeconds = 60;
constexpr char kSaveTag[] = ".save-";
// A 64-bit number in base 36 has at most 13 digits.
constexpr qsizetype kMaxSuffixDigits = 13;

QByteArray RandomSiblingName(const QByteArray& target, const char* purpose) {
  static std::mt19937_64 random{std::random_device{}()};
  return FolderOf(target) + "/." + NameOf(target) + '.' + purpose + '-' +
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

bool IsStaleOwnTemporary(int dirFd, const char* name, time_t now) {
  struct stat st {};
  if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  return S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == ::geteuid() &&
         now - st.st_mtime > kStaleAfterSeconds;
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
                      QByteArray& created) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const QByteArray candidate = RandomSiblingName(target, purpose);
    const int fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      handle.Reset(fd);
      created = candidate;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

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

void RemoveStaleTemporaries(const QByteArray& folder) {
  DIR* dir = ::opendir(folder.constData());
  if (!dir) return;
  const time_t now = ::time(nullptr);
  const int dirFd = ::dirfd(dir);
  while (const dirent* entry = ::readdir(dir)) {
    if (IsSaveTemporaryName(QByteArray(entry->d_name)) &&
        IsStaleOwnTemporary(dirFd, entry->d_name, now))
      ::unlinkat(dirFd, entry->d_name, 0);
  }
  ::closedir(dir);
}

}  // namespace kestrove
