#pragma once
#include <QStringView>
#include <cstdint>

namespace kestrove {

// A line number entry read as a whole number: decimal digits only, blanks around them allowed.
// Anything else (empty, signs, separators, fractions, other scripts' digits, a value beyond the
// 32-bit range) reads as 0, which no line has.
std::int32_t ReadLineNumber(QStringView entry);

}  // namespace kestrove
