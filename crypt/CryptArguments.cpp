#include "crypt/CryptArguments.h"

#include <string_view>
#include <vector>

namespace kestrove {

const char* const kCryptUsage =
    "Usage:\n"
    "  kestrove-crypt decrypt [--passphrase-file F] IN OUT\n"
    "  kestrove-crypt encrypt [--passphrase-file F] [--armor] IN OUT\n"
    "  kestrove-crypt --help\n"
    "\n"
    "decrypt reads an age file (binary or armored, told apart by content) or, when IN's name\n"
    "ends in \".encr\", an \".encr\" file. encrypt writes an \".encr\" file when OUT's name ends\n"
    "in \".encr\", an age file otherwise (--armor: ASCII-armored). \"-\" as IN or OUT is\n"
    "standard input or output.\n"
    "\n"
    "The passphrase is the content of F less one trailing LF or CR LF; without F it is asked\n"
    "on the terminal (twice when encrypting). It is taken as UTF-8 text; an \".encr\" file uses\n"
    "it in the editor's code page, Windows-1253.\n"
    "\n"
    "OUT is written only once the whole input has been read and verified; on any failure it is\n"
    "neither created nor changed.\n"
    "\n"
    "Exit status: 0 done; 1 usage or I/O error; 2 wrong passphrase; 3 damaged, malformed or\n"
    "unsupported input.\n";

namespace {

bool ParseCommand(std::string_view word, CryptArguments& args) {
  if (word == "decrypt") args.command = CryptArguments::Command::Decrypt;
  else if (word == "encrypt") args.command = CryptArguments::Command::Encrypt;
  else return false;
  return true;
}

}  // namespace

bool ParseCryptArguments(int argc, char** argv, CryptArguments& args, std::string& error) {
  args = CryptArguments{};
  if (argc == 2 && std::string_view(argv[1]) == "--help") return true;
  if (argc < 2 || !ParseCommand(argv[1], args)) {
    error = argc < 2 ? "no command given" : "unknown command \"" + std::string(argv[1]) + "\"";
    return false;
  }
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (int i = 2; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (optionsEnded || word == "-" || !word.starts_with('-')) {
      files.emplace_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "--passphrase-file" && i + 1 < argc) {
      args.passphraseFile = argv[++i];
      if (args.passphraseFile.empty()) return error = "empty passphrase file name", false;
    } else if (word == "--armor" && args.command == CryptArguments::Command::Encrypt) {
      args.armor = true;
    } else {
      error = "unknown or incomplete option \"" + std::string(word) + "\"";
      return false;
    }
  }
  if (files.size() != 2) {
    error = files.size() < 2 ? "IN and OUT are both needed" : "too many file names";
    return false;
  }
  args.in = files[0];
  args.out = files[1];
  return true;
}

}  // namespace kestrove
