#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/TextEncoding.h"

namespace kestrove {

// UTF-8 as Unicode defines it: no overlong forms, no surrogates, nothing past U+10FFFF, and no
// sequence cut short.
namespace Utf8Text {

inline constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool StartsWithBom(std::string_view bytes);

// Whether every byte belongs to a well-formed sequence.
bool IsValid(std::string_view bytes);

// The length of the well-formed sequence at the start of `bytes`, or 0 when it does not start
// with one (an empty input included).
int SequenceLength(std::string_view bytes);

// How long the sequence that `lead` (a byte above 0x7F) starts claims to be, 2 to 4; a byte
// that starts none claims 2 and fails when the sequence is checked.
size_t ClaimedLength(unsigned char lead);

// How many bytes at the end of `bytes` are the start of a sequence cut short there (0 to 3):
// a lead byte among the last three whose sequence would run past the end, and what follows it.
size_t UnfinishedTail(std::string_view bytes);

// How a text just read (decrypted, for an encrypted file) is to be read: UTF-8 when it starts
// with a byte-order mark, or when it is well-formed and holds a byte above 0x7F; the code page
// otherwise. Plain ASCII stays in the code page, where it reads the same and where a document
// has always been; a code-page text with Greek letters is almost never well-formed UTF-8.
TextEncoding Detect(std::string_view bytes);
// The same for the first part of a longer text: a sequence cut short at its very end (the rest is
// still to come) counts as well-formed.
TextEncoding DetectStart(std::string_view bytes);

}  // namespace Utf8Text
}  // namespace kestrove
