#pragma once
#include <unistd.h>

#include <cerrno>

namespace kestrove {

// A file descriptor that is closed when it goes out of scope unless Close() was called, so the
// close's own error can be checked on the paths where it matters (a write's last chance to fail).
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  void Reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  // Gives the descriptor up without closing it: its new owner closes it.
  int Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // 0 or the errno of close().
  int Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_ = -1;
};

}  // namespace kestrove
