#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/Bytes.h"

namespace kestrove {

// One recipient stanza of an age header: its arguments (the first names its type) and its body,
// base64-decoded.
struct AgeStanza {
  std::vector<std::string> arguments;
  Bytes body;
};

// The textual header of a binary age file, version 1, as read off the file's first bytes.
struct AgeHeader {
  std::vector<AgeStanza> stanzas;
  std::size_t macInputLength = 0;  // the bytes the MAC covers: up to and including "---"
  Bytes mac;                       // 32 bytes
  std::size_t length = 0;          // the whole header, with the MAC line's line feed
};

enum class AgeHeaderRead { Ok, Malformed, UnsupportedVersion };

inline constexpr std::string_view kAgeMagic = "age-encryption.org/";
inline constexpr std::string_view kScryptStanzaType = "scrypt";
// The longest header read: a password file's is under 250 bytes, and a file for many keys with
// a longer header is not one this program opens. Past it the reader stops, so that a file of
// millions of stanzas costs no more than this much reading.
inline constexpr std::size_t kMaxAgeHeaderSize = std::size_t(1) << 20;
inline constexpr std::string_view kAgeVersionLine = "age-encryption.org/v1";

// Reads the header at the start of `file` strictly by the format's grammar: the "v1" version
// line, one or more stanzas ("-> " and arguments of visible ASCII separated by single spaces,
// then a body of canonical unpadded base64 in lines of exactly 64 columns ended by a shorter,
// possibly empty, line), and "--- " with the 43-column MAC. A well-formed version line of
// another version is UnsupportedVersion; anything else off the grammar is Malformed, and so is a
// header longer than kMaxAgeHeaderSize and one with a scrypt stanza among others (a password
// file's stanza stands alone), refused as soon as the second stanza is read.
AgeHeaderRead ReadAgeHeader(std::string_view file, AgeHeader& header);

// The header text for one stanza, up to and including "---": what the MAC is computed over.
// Append " ", the MAC in unpadded base64 and a line feed to complete it.
Bytes AgeHeaderMacInput(const AgeStanza& stanza);

}  // namespace kestrove
