#include "core/Base64.h"

#include <sodium.h>

#include <algorithm>
#include <array>

#include "core/Sodium.h"

namespace kestrove::Base64 {
namespace {

int Variant(Padding padding) {
  return padding == Padding::None ? sodium_base64_VARIANT_ORIGINAL_NO_PADDING
                                  : sodium_base64_VARIANT_ORIGINAL;
}

// Every character of `text` in the base64 alphabet, but for up to two "=" at its end.
// libsodium 1.0.18 lets some bytes above 0x7F through as letters, so it cannot be left to it.
bool InAlphabet(std::string_view text) {
  static const auto table = [] {
    std::array<bool, 256> t{};
    for (char c : std::string_view(
             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"))
      t[static_cast<unsigned char>(c)] = true;
    return t;
  }();
  for (int i = 0; i < 2 && text.ends_with('='); ++i) text.remove_suffix(1);
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return table[static_cast<unsigned char>(c)]; });
}

}  // namespace

Bytes Encode(std::string_view bytes, Padding padding) {
  EnsureSodium();
  const int variant = Variant(padding);
  // The length libsodium reports includes the terminating NUL it writes.
  Bytes text(sodium_base64_encoded_len(bytes.size(), variant), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), variant);
  text.pop_back();
  return text;
}

bool DecodeCanonical(std::string_view text, Padding padding, Bytes& out) {
  if (!InAlphabet(text)) return false;
  EnsureSodium();
  out.resize(text.size() / 4 * 3 + 3);
  size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &length, &end, Variant(padding)) != 0)
    return false;
  if (end != text.data() + text.size()) return false;
  out.resize(length);
  // libsodium lets spare bits through; the canonical spelling is the one that encodes back to
  // the same text. Every whole group of four characters is canonical once decoded, so only the
  // last, partial one needs encoding again (which keeps a large armored file cheap).
  const std::size_t wholeBytes = length / 3 * 3;
  return Encode(std::string_view(out).substr(wholeBytes), padding) ==
         text.substr(wholeBytes / 3 * 4);
}

}  // namespace kestrove::Base64
