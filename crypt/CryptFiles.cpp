#include "crypt/CryptFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/SafeWrite.h"

namespace kestrove::CryptFiles {
namespace {

std::string Describe(const std::string& path, int err) {
  return (path == "-" ? std::string("standard input") : path) + ": " + std::strerror(err);
}

// Reads `fd` to its end into `out`; 0, an errno, or EFBIG past `limit`. The buffer is reserved
// once (the file's size, when known) and grown a step at a time within it, so that the zero
// fill of each step is still in the cache when read() overwrites it.
int ReadToEnd(int fd, std::size_t sizeHint, std::size_t limit, Bytes& out) {
  constexpr std::size_t kStep = std::size_t(1) << 20;
  out.clear();
  out.reserve(std::min(limit, sizeHint > 0 ? sizeHint + 1 : kStep));
  std::size_t used = 0;
  for (;;) {
    if (used == out.size()) {
      if (used >= limit) return EFBIG;
      out.resize(std::min(limit, used + kStep));
    }
    const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    used += std::size_t(n);
  }
  out.resize(used);
  return 0;
}

int WriteToEnd(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, std::min(size, std::size_t(1) << 30));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += n;
    size -= std::size_t(n);
  }
  return 0;
}

}  // namespace

bool Read(const std::string& path, Bytes& out, std::string& error, std::size_t limit) {
  const bool standardInput = path == "-";
  const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return error = Describe(path, errno), false;
  struct stat st {};
  int err = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
  if (!err) err = ReadToEnd(fd, S_ISREG(st.st_mode) ? std::size_t(st.st_size) : 0, limit, out);
  if (!standardInput) ::close(fd);
  if (err) error = Describe(path, err);
  return err == 0;
}

bool Write(const std::string& path, const Bytes& data, std::string& error) {
  if (path == "-") {
    const int err = WriteToEnd(STDOUT_FILENO, data.data(), data.size());
    if (err) error = std::string("standard output: ") + std::strerror(err);
    return err == 0;
  }
  const FileError written = WriteFileSafely(QFile::decodeName(path.c_str()), data);
  if (written.failed()) error = path + ": " + written.description.toStdString();
  return !written.failed();
}

}  // namespace kestrove::CryptFiles
