#pragma once
#include <string>

namespace kestrove {

// A text as the file holds it: one byte per character in the editor's code page (CodePage.h).
// Documents are kept as bytes so that loading, the cipher and saving never convert anything.
using Bytes = std::string;

}  // namespace kestrove
