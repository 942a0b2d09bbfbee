#pragma once
#include <array>
#include <string_view>

#include "core/Bytes.h"

namespace kestrove {

// Letter case over the editor's code page (Windows-1253), one byte to one byte, for searches
// that ignore case. Latin A-Z and every Greek capital, accented ones included, lower to their
// small letter; nothing else changes, and accents are kept (ά and α stay different).
//
// The final sigma ς also folds to σ: both are the small letter of Σ, so "ΚΑΛΗΣ" finds "καλης"
// and "καλησ" alike, and "σ" finds the "ς" at the end of a word.
namespace CaseFold {

using Table = std::array<unsigned char, 256>;

const Table& Lower();

inline unsigned char Fold(unsigned char byte) { return Lower()[byte]; }

Bytes FoldText(std::string_view text);

}  // namespace CaseFold
}  // namespace kestrove
