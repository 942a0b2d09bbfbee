/*
 * Handles the start-up password in two steps. TakePasswordOption pulls "--password-fd N" or
 * "--password-file F" out of argv into a PasswordOption, with ReadOption checking each occurrence.
 * ReadPasswordOption later reads the named descriptor or file through PasswordInput and decodes
 * the bytes to a QString.
 */
#include "core/PasswordOption.h"

#include <unistd.h>

#include <charconv>
#include <cstring>
#include <string_view>

#include "core/FileNameCodec.h"
#include "core/PasswordInput.h"
#include "core/Secret.h"

namespace kestrove {

namespace {

constexpr std::string_view kFdOption = "--password-fd";
constexpr std::string_view kFileOption = "--password-file";

bool ParseDescriptor(std::string_view text, int& fd) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), fd);
  // from_chars rejects a leading sign or space, and the end check rejects trailing text: "3"
  // passes, while "3x", "" and "-1" fail.
  return ec == std::errc() && end == text.data() + text.size() && fd >= 0;
}

// Sets `option` from the option `name` and its value; false with `error` when they are not one.
bool ReadOption(std::string_view name, const char* value, PasswordOption& option,
                std::string& error) {
  // A repeat is reported before a missing value, so "--password-fd 3 --password-file" fails as
  // given twice.
  if (option.kind != PasswordOption::Kind::kNone)
    return error = "the password can be given only once", false;
  if (!value) return error = std::string(name) + " needs a value", false;
  if (name == kFdOption) {
    if (!ParseDescriptor(value, option.fd))
      return error = "--password-fd needs a file descriptor number", false;
    option.kind = PasswordOption::Kind::kDescriptor;
    return true;
  }
  // Only the two option names reach ReadOption, so any name other than kFdOption is the file
  // option, and an empty file name is refused.
  if (!*value) return error = "--password-file needs a file name", false;
  option.file = value;
  option.kind = PasswordOption::Kind::kFile;
  return true;
}

}  // namespace

bool TakePasswordOption(int& argc, char** argv, PasswordOption& option, std::string& error) {
  option = PasswordOption{};
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg != kFdOption && arg != kFileOption) {
      argv[kept++] = argv[i];
      continue;
    }
    // The next argument is taken as the value whatever it says, and the option standing last gets
    // a null value.
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (!ReadOption(arg, value, option, error)) return false;
    ++i;
  }
  // "prog a --password-fd 3 b" leaves "prog a b" with argc 3, and the slots freed behind them are
  // set to null.
  for (int i = kept; i < argc; ++i) argv[i] = nullptr;
  argc = kept;
  return true;
}

std::optional<QString> ReadPasswordOption(const PasswordOption& option, std::string& error) {
  Secret bytes;
  int err = 0;
  if (option.kind == PasswordOption::Kind::kDescriptor) {
    err = PasswordInput::FromDescriptor(option.fd, bytes);
    // Closed whether or not the read succeeded, while standard input, output and error stay open.
    if (option.fd > STDERR_FILENO) ::close(option.fd);
  } else if (option.kind == PasswordOption::Kind::kFile) {
    err = PasswordInput::FromFile(option.file, bytes);
  } else {
    // No option given: nothing is returned and `error` is left as it was.
    return std::nullopt;
  }
  if (err) {
    error = (option.kind == PasswordOption::Kind::kFile ? option.file
                                                        : "descriptor " + std::to_string(option.fd)) +
            ": " + std::strerror(err);
    return std::nullopt;
  }
  const Bytes& b = bytes.bytes();
  return DecodeFileName(QByteArrayView(b.data(), qsizetype(b.size())));
}

}  // namespace kestrove
