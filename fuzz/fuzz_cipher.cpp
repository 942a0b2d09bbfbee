// The ".encr" transforms against the byte-at-a-time definition, and their round trip.
// Input: a key length byte, the key, then the text.
#include "core/Cipher.h"
#include "fuzz/FuzzSupport.h"

using namespace kestrove;

namespace {
std::string Reference(const std::string& text, const std::string& key, int sign) {
  if (key.empty()) return text;
  std::string out(text.size(), '\0');
  for (size_t i = 0; i < text.size(); ++i)
    out[i] = char((unsigned char)text[i] + sign * (unsigned char)key[i % key.size()]);
  return out;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const std::string key = in.Bytes(in.Byte());
  const std::size_t oldSize = in.Byte() * 7u;  // a result buffer left from an earlier call
  const std::string text = in.Rest();

  const std::string encrypted = AddKeyStream(text, key);
  FUZZ_CHECK(encrypted == Reference(text, key, +1));
  FUZZ_CHECK(SubtractKeyStream(encrypted, key) == text);

  std::string reused(oldSize, '\x5A');
  SubtractKeyStream(text, key, reused);
  FUZZ_CHECK(reused == Reference(text, key, -1));
  AddKeyStream(reused, key, reused);  // in place
  FUZZ_CHECK(reused == text);
  return 0;
}
