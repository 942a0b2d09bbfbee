#pragma once
#include <QString>
#include <functional>

namespace kestrove {

// Where the grapheme clusters of a decoded text start, by Qt's rules, for the caret and the
// status bar alike.
//
// Qt shapes Indic, Thai and their neighbours' clusters as syllables, but its boundary finder then
// gives every character of another script in the same text (an emoji, a blank before them) a
// boundary at each UTF-16 unit, inside a surrogate pair too: a caret could not step over such an
// emoji. So each run of those scripts is looked at apart from the rest; a run changes only where
// a character starts a cluster of its own.
namespace GraphemeClusters {

// Calls `f` with the unit where each cluster of `text` starts, in order.
void ForEachStart(const QString& text, const std::function<void(qsizetype)>& f);

// Characters that prefix the next one into a cluster (Unicode's Prepend).
bool IsPrepend(char32_t c);

}  // namespace GraphemeClusters
}  // namespace kestrove
