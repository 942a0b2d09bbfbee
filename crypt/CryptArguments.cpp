/*
 * Parses kestrove-crypt's command line into CryptArguments and holds the help text. The command
 * must be the first word. Each later word is a file name, "--", an option or an option's value.
 * The file names are collected and become IN and OUT at the end. Any error leaves a message in
 * `error` and returns false, with `args` possibly part filled.
 */
#include "crypt/CryptArguments.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace kestrove {

const char* const kCryptUsage =
    "Usage:\n"
    "  kestrove-crypt decrypt [--passphrase-fd N | --passphrase-file F] IN OUT\n"
    "  kestrove-crypt encrypt [--passphrase-fd N | --passphrase-file F] [--armor] IN OUT\n"
    "  kestrove-crypt --help\n"
    "\n"
    "decrypt reads an age file (binary or armored, told apart by content) or, when IN's name\n"
    "ends in \".encr\" (any letter case), an \".encr\" file. encrypt writes an \".encr\" file\n"
    "when OUT's name ends in \".encr\", an age file otherwise (--armor: ASCII-armored). \"-\" as\n"
    "IN or OUT is standard input or output. A new OUT of decrypt is readable by its owner only.\n"
    "\n"
    "The passphrase is what can be read from the open file descriptor N (a pipe), or the\n"
    "content of F, less one trailing LF or CR LF; without either it is asked on the terminal\n"
    "(twice when encrypting). It is taken as UTF-8 text; an \".encr\" file uses it in the\n"
    "editor's code page, Windows-1253, and refuses a passphrase with a character outside it.\n"
    "--password-fd and --password-file are the same options.\n"
    "\n"
    "OUT is written only once the whole input has been read and verified; on any failure it is\n"
    "neither created nor changed.\n"
    "\n"
    "Exit status: 0 done; 1 usage or I/O error; 2 wrong passphrase; 3 damaged, malformed or\n"
    "unsupported input.\n";

namespace {

// Each option has two spellings, "--passphrase-X" and "--password-X", and `what` is "file" or
// "fd".
bool IsPassphraseOption(std::string_view word, std::string_view what) {
  return word == std::string("--passphrase-") + std::string(what) ||
         word == std::string("--password-") + std::string(what);
}

bool ParseDescriptor(std::string_view text, int& fd) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), fd);
  // The whole text must be the number, and it must not be negative: "3" passes, while "3x", "" and
  // "-1" fail.
  return ec == std::errc() && end == text.data() + text.size() && fd >= 0;
}

bool ParseCommand(std::string_view word, CryptArguments& args) {
  if (word == "decrypt") args.command = CryptArguments::Command::Decrypt;
  else if (word == "encrypt") args.command = CryptArguments::Command::Encrypt;
  else return false;
  return true;
}

}  // namespace

bool ParseCryptArguments(int argc, char** argv, CryptArguments& args, std::string& error) {
  args = CryptArguments{};
  // Only "--help" as the sole argument returns true with the command left as Help. Anywhere else
  // it reaches the unknown-option branch.
  if (argc == 2 && std::string_view(argv[1]) == "--help") return true;
  if (argc < 2 || !ParseCommand(argv[1], args)) {
    error = argc < 2 ? "no command given" : "unknown command \"" + std::string(argv[1]) + "\"";
    return false;
  }
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (int i = 2; i < argc; ++i) {
    const std::string_view word = argv[i];
    // A word is a file name after "--", when it is a bare "-" (standard input or output), or when
    // it does not start with '-'.
    if (optionsEnded || word == "-" || !word.starts_with('-')) {
      files.emplace_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if ((IsPassphraseOption(word, "file") || IsPassphraseOption(word, "fd")) &&
               i + 1 < argc) {
      // A second passphrase source is refused, whichever spelling or kind it uses.
      if (!args.passphraseFile.empty() || args.passphraseFd >= 0)
        return error = "the passphrase can be given only once", false;
      const std::string_view value = argv[++i];
      if (IsPassphraseOption(word, "fd")) {
        if (!ParseDescriptor(value, args.passphraseFd))
          return error = "not a file descriptor number: \"" + std::string(value) + "\"", false;
      } else {
        args.passphraseFile = value;
        if (args.passphraseFile.empty()) return error = "empty passphrase file name", false;
      }
    } else if (word == "--armor" && args.command == CryptArguments::Command::Encrypt) {
      args.armor = true;
    } else {
      error = "unknown or incomplete option \"" + std::string(word) + "\"";
      return false;
    }
  }
  // Exactly two names are needed, taken as IN then OUT in the order given.
  if (files.size() != 2) {
    error = files.size() < 2 ? "IN and OUT are both needed" : "too many file names";
    return false;
  }
  args.in = files[0];
  args.out = files[1];
  return true;
}

}  // namespace kestrove
