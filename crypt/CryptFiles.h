#pragma once
#include <cstddef>
#include <string>

#include "core/Bytes.h"

namespace kestrove {

// Input and output of kestrove-crypt. Errors come back as a message naming the file.
namespace CryptFiles {

// Reads a whole file, or standard input for "-". Pipes, terminals and process substitutions
// are read to their end; a folder is refused. At most `limit` bytes: a longer input is an
// error, and a buffer reserved up front is never reallocated (so a passphrase read this way
// leaves no copies behind in freed memory).
bool Read(const std::string& path, Bytes& out, std::string& error,
          std::size_t limit = std::string::npos);

// Writes `data` to standard output for "-", or replaces the file through the safe writer:
// on failure the file is as it was, or absent when it did not exist.
bool Write(const std::string& path, const Bytes& data, std::string& error);

}  // namespace CryptFiles
}  // namespace kestrove
