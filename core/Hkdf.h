#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestrove {

// HKDF-SHA-256 (RFC 5869): HKDF-Extract with `salt` (an empty salt stands for 32 zero bytes, as
// the RFC says) followed by HKDF-Expand with `info`, writing `outLength` bytes (at most 255 * 32)
// to `out`. Built on libsodium's HMAC-SHA-256; the intermediate keys are wiped.
// False only when `outLength` is too large.
// HMAC-SHA-256 of `data` under `key` into `out` (32 bytes), libsodium's, with its state (which
// holds the key's pads) wiped afterwards.
void HmacSha256(std::string_view key, std::string_view data, std::uint8_t* out);

bool HkdfSha256(std::string_view ikm, std::string_view salt, std::string_view info,
                std::uint8_t* out, std::size_t outLength);

}  // namespace kestrove
