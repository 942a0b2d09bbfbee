#pragma once
#include <string_view>

#include "core/Bytes.h"

namespace kestrove {

// The ASCII armor of age files: strict PEM (RFC 7468) with the label "AGE ENCRYPTED FILE".
namespace AgeArmor {

inline constexpr std::string_view kBeginLine = "-----BEGIN AGE ENCRYPTED FILE-----";
inline constexpr std::string_view kEndLine = "-----END AGE ENCRYPTED FILE-----";

// True when `text`, after any white space, begins with the armor's first line.
bool LooksArmored(std::string_view text);

// Reads an armored file into the binary age file it carries. Accepted: white space before the
// first line and after the last; LF or CR LF line ends; base64 lines of exactly 64 columns but
// the last, which has 1 to 64; canonical padded base64. Anything else gives false.
bool Decode(std::string_view text, Bytes& binary);

// Armors a binary age file: 64-column lines, LF line ends, a line feed after the last line.
Bytes Encode(std::string_view binary);

}  // namespace AgeArmor
}  // namespace kestrove
