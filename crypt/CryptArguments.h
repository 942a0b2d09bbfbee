#pragma once
#include <string>

namespace kestrove {

// What the command line asks for.
struct CryptArguments {
  enum class Command { Help, Decrypt, Encrypt };
  Command command = Command::Help;
  std::string passphraseFile;  // empty, and no descriptor: ask on the terminal
  int passphraseFd = -1;       // an open descriptor to read the passphrase from
  bool armor = false;
  std::string in;   // "-" is standard input
  std::string out;  // "-" is standard output
};

// Reads argv into `args`; false, with `error` saying why, when the line is not one of
//   kestrove-crypt decrypt [--passphrase-fd N | --passphrase-file F] IN OUT
//   kestrove-crypt encrypt [--passphrase-fd N | --passphrase-file F] [--armor] IN OUT
//   kestrove-crypt --help
// Options may stand anywhere after the command; "--" ends them, so a file may be named "-x".
// The editor's spellings --password-fd and --password-file are taken too.
bool ParseCryptArguments(int argc, char** argv, CryptArguments& args, std::string& error);

// The text --help prints.
extern const char* const kCryptUsage;

}  // namespace kestrove
