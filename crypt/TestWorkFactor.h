#pragma once
#include <string>

namespace kestrove {

// The environment variable with which tests make `encrypt` quick: scrypt at the work factor
// age uses takes about a second and 256 MiB for every file. Only for tests: a file written
// at a lower factor is that much cheaper to guess for.
inline constexpr char kTestWorkFactorVariable[] = "KESTROVE_CRYPT_TEST_WORK_FACTOR";

// The work factor `encrypt` writes age files with: AgeFormat::kDefaultWorkFactor, or the lower
// one `variable` (the variable's value; null or empty when it is not set) asks for. The value
// may only lower it: false, with `error` saying why, for anything but a whole number from 1 up
// to the default.
bool EncryptionWorkFactor(const char* variable, int& workFactor, std::string& error);

}  // namespace kestrove
