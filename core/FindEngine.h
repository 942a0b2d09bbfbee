#pragma once
#include <cstdint>
#include <string_view>

#include "core/TextEncoding.h"

namespace kestrove {

// The search settings of the find dialog (EditorState::Find).
struct FindSettings {
  std::int16_t FindDir = 1;    // 0 up, 1 down
  std::int16_t MatchCase = 0;  // 1 compares byte for byte; 0 ignores letter case (CaseFold.h)
  bool WrapAround = false;     // past the end (or the start) the search goes on from the other
};

// Where the next search finds `findWhat` in `text`, starting from a text
// area's selection (`selStart` counts the characters before it from 0). The answer is the
// 1-based position of the match, or 0 when there is none.
//
// Down: the first occurrence that begins after the selection (at or after selStart +
// selLength), so the selected text is never found again.
// Up: the last occurrence that lies wholly within the first selStart characters, that is, ends
// at or before the selection start; the selection length plays no part, and from selStart 0
// nothing is found.
// With WrapAround, a search that finds nothing that way goes on from the other end of the text:
// down from its start, up from its end, so any occurrence is found (the selected one too, when
// it is the only one).
//
// An empty search text finds nothing. A selection outside the text is clamped to it. Runs in
// time linear in the text, whichever the direction.
//
// In a UTF-8 text (`encoding`), `findWhat` is UTF-8 too, and ignoring case folds letters as
// Unicode does (Utf8Fold.h); a match always has the length of `findWhat`.
std::int64_t FindNext(std::string_view text, std::int64_t selStart, std::int64_t selLength,
                      std::string_view findWhat, const FindSettings& settings,
                      TextEncoding encoding = TextEncoding::Windows1253);

}  // namespace kestrove
