#pragma once
#include <string_view>

#include "core/Bytes.h"

namespace kestrove {

// Standard base64 (RFC 4648, section 4), on libsodium. The age format's header uses it without
// "=" padding, its ASCII armor with padding.
namespace Base64 {

enum class Padding { None, Required };

Bytes Encode(std::string_view bytes, Padding padding);
// Decodes `text` whole into `out`. Only the one canonical spelling of a value is accepted: no
// characters outside the alphabet (no white space either), no padding where there must be none
// and exact padding where it is required, and zero bits where the last character has bits to
// spare. Anything else leaves `out` unspecified and gives false.
bool DecodeCanonical(std::string_view text, Padding padding, Bytes& out);

}  // namespace Base64
}  // namespace kestrove
