#pragma once
#include "core/Bytes.h"

namespace kestrove {

// The ".encr" cipher: byte i of the output is (text[i] + key[i mod L]) mod 256 when encrypting,
// (text[i] - key[i mod L]) mod 256 when decrypting. The key index starts at the first key byte on
// every call. An empty key leaves the text unchanged.
Bytes AddKeyStream(const Bytes& text, const Bytes& key);
Bytes SubtractKeyStream(const Bytes& text, const Bytes& key);

// The same into `out`, whose buffer is reused when it is large enough: a fresh buffer of a large
// text costs more in page faults than the whole transform. `out` may be `text` itself.
void AddKeyStream(const Bytes& text, const Bytes& key, Bytes& out);
void SubtractKeyStream(const Bytes& text, const Bytes& key, Bytes& out);

}  // namespace kestrove
