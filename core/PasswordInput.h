#pragma once
#include <cstddef>
#include <string>

#include "core/Bytes.h"
#include "core/Secret.h"

namespace kestrove {

// A password handed to a program outside its arguments, which every user can read in the
// process list: through an open file descriptor (a pipe from a password manager, a here-string)
// or from a file only its owner can read.
namespace PasswordInput {

// The longest password read; a longer input is refused rather than cut.
inline constexpr std::size_t kMaxLength = 64 * 1024;

// One line end at the end (LF or CR LF) is the line's, not the password's: it goes. Only one:
// a password may itself end in a line break.
void TakeOneLineEnd(Bytes& content);

// Reads `fd` to its end into `password`, less one line end. 0, or an errno (EFBIG past
// kMaxLength, EISDIR for a folder). The buffer is reserved once and never reallocated, so no
// copy of the password is left in freed memory. The descriptor stays open.
int FromDescriptor(int fd, Secret& password);
// The same from the file at `path` (native bytes).
int FromFile(const std::string& path, Secret& password);

}  // namespace PasswordInput
}  // namespace kestrove
