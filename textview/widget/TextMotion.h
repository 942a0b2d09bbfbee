#pragma once
#include <cstdint>

#include "core/TextEncoding.h"
#include "textview/model/TextDocument.h"

namespace kestrove {

// Caret steps that depend only on the text: by character (a CR LF pair is one step; in UTF-8 a
// grapheme cluster, such as a letter with its accents or an emoji sequence, is one step) and by
// word. A word is a run of letters, digits and "_", with an apostrophe between letters ("don't")
// and a point between digits ("12.5") counted in; in UTF-8 combining marks belong to their word.
namespace TextMotion {

using kestrove::TextEncoding;

std::int64_t NextChar(const TextDocument& doc, std::int64_t pos,
                      TextEncoding encoding = TextEncoding::Windows1253);
std::int64_t PreviousChar(const TextDocument& doc, std::int64_t pos,
                          TextEncoding encoding = TextEncoding::Windows1253);
// The start of the next word: over the rest of this word (or run of punctuation), then blanks.
// A line break is a stop of its own.
std::int64_t NextWord(const TextDocument& doc, std::int64_t pos,
                      TextEncoding encoding = TextEncoding::Windows1253);
// The start of this word, or of the one before when at a word start.
std::int64_t PreviousWord(const TextDocument& doc, std::int64_t pos,
                          TextEncoding encoding = TextEncoding::Windows1253);
// The word (or run of blanks, or of punctuation) around `pos`, for a double click.
void WordAround(const TextDocument& doc, std::int64_t pos, std::int64_t* from, std::int64_t* to,
                TextEncoding encoding = TextEncoding::Windows1253);

}  // namespace TextMotion
}  // namespace kestrove
