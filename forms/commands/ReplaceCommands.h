#pragma once
#include <cstdint>
#include <optional>

#include "core/EditorState.h"
#include "core/SearchTerms.h"

class QWidget;

namespace kestrove {

class Platform;

// Replace and Replace All on the document's text view, with the search text, replacement and
// case rule of the search terms (owned by the search commands).
class ReplaceCommands {
 public:
  ReplaceCommands(EditorState& state, const SearchTerms& terms, Platform& platform);

  // Replace: when the selection is an occurrence of the search text, it becomes the
  // replacement (one undo step). True when it did.
  bool ReplaceSelection();

  // Replace All over the whole text, as one undo step, the caret after the last replacement.
  // Past `progressDelayMs` a progress window (owned by `owner`) shows with a Cancel button; a
  // cancelled run leaves the text as it was. The number replaced, or nothing when cancelled.
  std::optional<std::int64_t> ReplaceAll(QWidget* owner);

  // How long Replace All runs before it shows its progress, and how much text it goes through
  // between two looks at it (tests make both small).
  int progressDelayMs = 500;
  size_t stepBytes = size_t(4) << 20;

 private:
  EditorState& state_;
  const SearchTerms& terms_;
  Platform& platform_;
};

}  // namespace kestrove
