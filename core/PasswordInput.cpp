/*
 * Reads a password of at most kMaxLength bytes from an open descriptor or a named file into a
 * Secret. FromFile opens the path and passes the descriptor to FromDescriptor. FromDescriptor
 * fills one fixed buffer, drops one trailing line end, assigns only on success and wipes the
 * buffer.
 */
#include "core/PasswordInput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kestrove::PasswordInput {

void TakeOneLineEnd(Bytes& content) {
  if (!content.ends_with('\n')) return;
  content.pop_back();
  // The CR goes only after an LF did: "pw\r\n" gives "pw", and "pw\n\n" gives "pw\n".
  if (content.ends_with('\r')) content.pop_back();
}

int FromDescriptor(int fd, Secret& password) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return errno;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  // One byte more than the longest password: reading it tells that the input is too long.
  Bytes content(kMaxLength + 1, '\0');
  std::size_t used = 0;
  int err = 0;
  while (used < content.size()) {
    const ssize_t n = ::read(fd, content.data() + used, content.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    used += std::size_t(n);
  }
  // A buffer filled to kMaxLength + 1 bytes means more input followed, while exactly kMaxLength
  // bytes still pass.
  if (!err && used > kMaxLength) err = EFBIG;
  content.resize(err ? 0 : used);  // shrinking keeps the buffer
  TakeOneLineEnd(content);
  if (!err) password.Assign(content);
  WipeBytes(content);
  return err;
}

int FromFile(const std::string& path, Secret& password) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int err = FromDescriptor(fd, password);
  ::close(fd);
  return err;
}

}  // namespace kestrove::PasswordInput
