#pragma once
#include <QFlags>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/TextEncoding.h"

namespace kestrove {

class JobProgress;

enum class SearchDirection { kUp, kDown };
enum class SearchOption {
  kMatchCase = 1,   // compares byte for byte; without it letter case is ignored (CaseFold.h)
  kWrapAround = 2,  // past the end (or the start) the search goes on from the other
};
Q_DECLARE_FLAGS(SearchOptions, SearchOption)

// The search settings of the find dialog (EditorState::Find).
struct FindSettings {
  SearchDirection direction = SearchDirection::kDown;
  SearchOptions options;
  bool MatchCase() const { return options.testFlag(SearchOption::kMatchCase); }
  bool WrapAround() const { return options.testFlag(SearchOption::kWrapAround); }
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
// With kWrapAround, a search that finds nothing that way goes on from the other end of the text:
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

// How many start positions the search below looks at between two looks at its progress.
inline constexpr std::size_t kFindSlice = std::size_t(4) << 20;

// The same search for a worker thread, a slice of start positions at a time (at least as many as
// `findWhat` has bytes): `progress` counts the positions looked at, out of all there are to look
// at, and a stop asked for there ends the search between two slices with nothing. Otherwise the
// answer is FindNext's above, whatever the slice.
std::optional<std::int64_t> FindNext(std::string_view text, std::int64_t selStart,
                                     std::int64_t selLength, std::string_view findWhat,
                                     const FindSettings& settings, TextEncoding encoding,
                                     JobProgress& progress, std::size_t slice = kFindSlice);

}  // namespace kestrove

Q_DECLARE_OPERATORS_FOR_FLAGS(kestrove::SearchOptions)
