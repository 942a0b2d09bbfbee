/*
 * Turns the test variable's text into the work factor for encryption, keeping the default unless
 * the whole text is a number from 1 up to it.
 */
#include "crypt/TestWorkFactor.h"

#include <charconv>
#include <cstring>

#include "core/AgeFormat.h"

namespace kestrove {

bool EncryptionWorkFactor(const char* variable, int& workFactor, std::string& error) {
  workFactor = AgeFormat::kDefaultWorkFactor;
  if (!variable || !*variable) return true;
  const char* end = variable + std::strlen(variable);
  int value = 0;
  const auto [stop, failure] = std::from_chars(variable, end, value);
  // workFactor still holds the default here; "8x" stops before end and is refused.
  if (failure != std::errc() || stop != end || value < 1 || value > workFactor) {
    error = std::string(kTestWorkFactorVariable) + " must be a whole number from 1 to " +
            std::to_string(workFactor) + " (it can only lower the work factor)";
    return false;
  }
  workFactor = value;
  return true;
}

}  // namespace kestrove
