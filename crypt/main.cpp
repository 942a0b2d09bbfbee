// kestrove-crypt: decrypts and encrypts the editor's files (age and ".encr") on the command line.
#include <cstdio>
#include <string>

#include "core/ProcessHardening.h"
#include "crypt/CryptArguments.h"
#include "crypt/CryptCommand.h"

int main(int argc, char** argv) {
  kestrove::KeepSecretsOutOfDumps();
  kestrove::CryptArguments args;
  std::string error;
  if (!kestrove::ParseCryptArguments(argc, argv, args, error)) {
    std::fprintf(stderr, "kestrove-crypt: %s\n%s", error.c_str(), kestrove::kCryptUsage);
    return kestrove::kExitUsageOrIo;
  }
  if (args.command == kestrove::CryptArguments::Command::Help) {
    std::fputs(kestrove::kCryptUsage, stdout);
    return kestrove::kExitDone;
  }
  return kestrove::RunCryptCommand(args);
}
