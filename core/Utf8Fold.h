#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kestrove {

// Letter case over UTF-8 text, for searches that ignore case. Every character folds to its
// simple Unicode case folding (Σ, σ and ς all to σ; Ά to ά, so accents stay: ά and α differ; É to
// é; 𐐀 to 𐐨), but only where the folded character takes as many bytes as the one folded, so a
// match always has the length of the search text. The few foldings that change the length are
// left out: the Kelvin sign K, the long s ſ, the Ohm and Angstrom signs and the capital ẞ each
// match only themselves. ß stays ß (it is never "ss"). Bytes that are not valid UTF-8 fold to
// themselves, one at a time.
namespace Utf8Fold {

// The length of the valid UTF-8 character at `p` (at most `avail` bytes), or 0 if the bytes
// there are not one (a stray or missing continuation byte, an overlong form, a surrogate).
int Decode(const unsigned char* p, size_t avail, char32_t* c);

// The folded form of the character (or invalid byte) at `p`, written to `out`; returns how many
// bytes it takes there, which is also how many are written (1 to 4).
int FoldAt(const unsigned char* p, size_t avail, unsigned char out[4]);
// The same for the character that ends right before `end` (`begin` is where the text starts).
int FoldBefore(const unsigned char* begin, const unsigned char* end, unsigned char out[4]);

// `text` with every character folded; as long as `text`.
std::string FoldText(std::string_view text);

// Whether the `folded.size()` bytes at `p` fold to `folded` (a folded text, FoldText).
bool FoldsTo(const unsigned char* p, std::string_view folded);

// Every byte that can begin, and every byte that can end, a character folding to the first
// (last) character of `text` as `text` holds it at that place (so with the same length).
std::vector<unsigned char> FirstBytes(std::string_view text);
std::vector<unsigned char> LastBytes(std::string_view text);

}  // namespace Utf8Fold
}  // namespace kestrove
