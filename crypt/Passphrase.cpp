#include "crypt/Passphrase.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QString>
#include <QStringDecoder>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "core/CodePage.h"
#include "core/PasswordInput.h"
#include "crypt/CryptFiles.h"

namespace kestrove::Passphrase {
namespace {

constexpr std::size_t kMaxLength = PasswordInput::kMaxLength;

// The terminal as it was before echo was turned off, for the signal handlers to put back, and
// as it is while the passphrase is typed, for them to put back after a stop.
int gTerminal = -1;
struct termios gSaved;
struct termios gQuiet;

void RestoreAndDie(int signal) {
  ::tcsetattr(gTerminal, TCSANOW, &gSaved);  // async-signal-safe
  std::signal(signal, SIG_DFL);
  ::raise(signal);
}

// Ctrl+Z: the shell the user returns to echoes again. The stop itself is the default action,
// taken once this handler returns (the signal raised here waits until then).
void RestoreAndStop(int) {
  const int saved = errno;
  ::tcsetattr(gTerminal, TCSANOW, &gSaved);
  std::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  errno = saved;
}

// Back from the stop (fg): echo off again before the rest of the passphrase is typed.
void QuietAgain(int) {
  const int saved = errno;
  ::tcsetattr(gTerminal, TCSANOW, &gQuiet);
  std::signal(SIGTSTP, RestoreAndStop);
  errno = saved;
}

const int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Echo off (but the Enter key's line feed still shown) until destroyed.
class EchoOff {
 public:
  explicit EchoOff(int fd) : ok_(::tcgetattr(fd, &gSaved) == 0) {
    if (!ok_) return;
    gTerminal = fd;
    gQuiet = gSaved;
    gQuiet.c_lflag &= ~tcflag_t(ECHO);
    gQuiet.c_lflag |= ECHONL;
    for (int s : kInterrupts) std::signal(s, RestoreAndDie);
    std::signal(SIGTSTP, RestoreAndStop);
    std::signal(SIGCONT, QuietAgain);
    ok_ = ::tcsetattr(fd, TCSANOW, &gQuiet) == 0;
  }
  ~EchoOff() {
    for (int s : kInterrupts) std::signal(s, SIG_DFL);
    std::signal(SIGTSTP, SIG_DFL);
    std::signal(SIGCONT, SIG_DFL);
    ::tcsetattr(gTerminal, TCSANOW, &gSaved);
    gTerminal = -1;
  }
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

// One line from the terminal, without its line feed, into a buffer that never grows (a
// reallocation would leave a copy of the passphrase in freed memory).
bool ReadLine(int fd, Bytes& line) {
  line.clear();
  line.reserve(kMaxLength);
  for (char c;;) {
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;  // end of input before Enter: nothing was confirmed
    if (c == '\n') return true;
    if (line.size() == kMaxLength) return false;
    line.push_back(c);
  }
}

bool Ask(int fd, const char* prompt, Secret& answer, std::string& error) {
  if (::write(fd, prompt, std::strlen(prompt)) < 0) return error = std::strerror(errno), false;
  Bytes line;
  const bool read = ReadLine(fd, line);
  answer.Assign(line);
  WipeBytes(line);
  if (!read) error = "no passphrase was entered";
  return read;
}

class Terminal {
 public:
  Terminal() : fd_(::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY)) {}
  ~Terminal() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool FromFile(const std::string& path, Secret& passphrase, std::string& error) {
  Bytes content;
  if (!CryptFiles::Read(path, content, error, kMaxLength)) {
    WipeBytes(content);
    return false;
  }
  PasswordInput::TakeOneLineEnd(content);
  passphrase.Assign(content);
  WipeBytes(content);
  return true;
}

bool FromTerminal(bool confirm, Secret& passphrase, std::string& error) {
  Terminal terminal;
  if (terminal.fd() < 0) {
    error = "no terminal to ask for the passphrase on; give it with --passphrase-file";
    return false;
  }
  EchoOff quiet(terminal.fd());
  if (!quiet.ok()) return error = "cannot turn off the terminal's echo", false;
  if (!Ask(terminal.fd(), "Passphrase: ", passphrase, error)) return false;
  if (!confirm) return true;
  Secret again;
  if (!Ask(terminal.fd(), "Confirm passphrase: ", again, error)) return false;
  if (!(again == passphrase)) return error = "the passphrases do not match", false;
  return true;
}

bool FromDescriptor(int fd, Secret& passphrase, std::string& error) {
  const int err = PasswordInput::FromDescriptor(fd, passphrase);
  if (fd > STDERR_FILENO) ::close(fd);
  if (err) error = "descriptor " + std::to_string(fd) + ": " + std::strerror(err);
  return err == 0;
}

CodePageResult ToCodePage(const Secret& utf8, Secret& codePage) {
  QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = decoder(QByteArrayView(utf8.bytes().data(), qsizetype(utf8.size())));
  CodePageResult result = decoder.hasError() ? CodePageResult::kNotUtf8 : CodePageResult::kOk;
  for (QChar c : text)
    if (result == CodePageResult::kOk && !CodePage::Contains(c.unicode()))
      result = CodePageResult::kOutsideCodePage;
  if (result == CodePageResult::kOk) {
    Bytes bytes = CodePage::Encode(text);
    codePage.Assign(bytes);
    WipeBytes(bytes);
  }
  WipeText(text);
  return result;
}

}  // namespace kestrove::Passphrase
