#pragma once
#include <QString>
#include <optional>
#include <string>

namespace kestrove {

// "--password-fd N" or "--password-file F": the editor's start-up password from an open file
// descriptor or a file, never in the arguments that the process list shows to every user.
struct PasswordOption {
  enum class Kind { kNone, kDescriptor, kFile };
  Kind kind = Kind::kNone;
  int fd = -1;
  std::string file;
};

// Takes the password option (the option and its value, wherever they stand) out of argv[1..],
// moving the later arguments down; `argc` shrinks by two. False, with `error` saying why, for an
// option without a value, a descriptor that is not a number, or the option given twice.
bool TakePasswordOption(int& argc, char** argv, PasswordOption& option, std::string& error);

// Reads the password the option names, as text (UTF-8, as the arguments are), less one line end;
// a descriptor other than standard input, output or error is closed after. Nothing, with `error`
// saying why, when it cannot be read.
std::optional<QString> ReadPasswordOption(const PasswordOption& option, std::string& error);

}  // namespace kestrove
