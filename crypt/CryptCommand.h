#pragma once
#include "crypt/CryptArguments.h"

namespace kestrove {

// kestrove-crypt's exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitUsageOrIo = 1;
inline constexpr int kExitWrongPassphrase = 2;
inline constexpr int kExitDamaged = 3;  // damaged, malformed or unsupported input

// Runs decrypt or encrypt: reads IN whole, gets the passphrase, transforms, and only then writes
// OUT. Messages go to standard error. Returns the exit status.
int RunCryptCommand(const CryptArguments& args);

}  // namespace kestrove
