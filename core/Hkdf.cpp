#include "core/Hkdf.h"

#include <sodium.h>

#include <algorithm>

#include "core/Sodium.h"
#include "core/WipedArray.h"

namespace kestrove {
namespace {

constexpr std::size_t kHashLength = crypto_auth_hmacsha256_BYTES;

const unsigned char* Data(std::string_view s) {
  // libsodium wants a valid pointer even for zero bytes.
  static const unsigned char empty = 0;
  return s.empty() ? &empty : reinterpret_cast<const unsigned char*>(s.data());
}

// An HMAC state holds the key's inner and outer pads: wipe it after use.
struct HmacState {
  crypto_auth_hmacsha256_state state;
  ~HmacState() { sodium_memzero(&state, sizeof state); }
};

}  // namespace

void HmacSha256(std::string_view key, std::string_view data, std::uint8_t* out) {
  EnsureSodium();
  HmacState h;
  crypto_auth_hmacsha256_init(&h.state, Data(key), key.size());
  crypto_auth_hmacsha256_update(&h.state, Data(data), data.size());
  crypto_auth_hmacsha256_final(&h.state, out);
}

bool HkdfSha256(std::string_view ikm, std::string_view salt, std::string_view info,
                std::uint8_t* out, std::size_t outLength) {
  if (outLength > 255 * kHashLength) return false;
  EnsureSodium();
  // HMAC pads a short key with zeros, so the empty salt is the RFC's 32 zero bytes.
  WipedArray<kHashLength> prk;
  HmacSha256(salt, ikm, prk.data());
  WipedArray<kHashLength> block;  // T(i) of the RFC; T(0) is empty
  std::size_t blockLength = 0;
  for (std::size_t done = 0, counter = 1; done < outLength; ++counter) {
    HmacState h;
    crypto_auth_hmacsha256_init(&h.state, prk.data(), prk.size());
    crypto_auth_hmacsha256_update(&h.state, block.data(), blockLength);
    crypto_auth_hmacsha256_update(&h.state, Data(info), info.size());
    const unsigned char c = static_cast<unsigned char>(counter);
    crypto_auth_hmacsha256_update(&h.state, &c, 1);
    crypto_auth_hmacsha256_final(&h.state, block.data());
    blockLength = kHashLength;
    const std::size_t take = std::min(kHashLength, outLength - done);
    std::copy_n(block.data(), take, out + done);
    done += take;
  }
  return true;
}

}  // namespace kestrove
