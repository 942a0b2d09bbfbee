#pragma once
#include <cstdint>
#include <optional>

#include "core/EditorState.h"
#include "core/SearchTerms.h"

class QWidget;

namespace kestrove {

class BackgroundJob;
class Platform;

// Replace and Replace All on the document's text view, with the search text, replacement and
// case rule of the search terms (owned by the search commands).
class ReplaceCommands {
 public:
  // A large Replace All runs on `job`, the window's one runner of slow jobs.
  ReplaceCommands(EditorState& state, const SearchTerms& terms, Platform& platform,
                  BackgroundJob& job);

  // Replace: when the selection is an occurrence of the search text, it becomes the
  // replacement (one undo step). True when it did.
  bool ReplaceSelection();

  // Replace All over the whole text, as one undo step, the caret after the last replacement.
  // A large text is gone through on a worker thread, the text read-only meanwhile; once that
  // takes longer than half a second a progress window (owned by `owner`) shows how far it has
  // got, with Cancel. A cancelled run leaves the text as it was. The number replaced, or
  // nothing when cancelled (or when another job runs).
  std::optional<std::int64_t> ReplaceAll(QWidget* owner);

  // A smaller text is gone through on the interface thread: it takes a moment, and keys typed
  // meanwhile wait for it instead of being dropped. How much text the worker goes through
  // between two looks at Cancel. Tests make both small.
  std::size_t inBackgroundFrom = std::size_t(16) << 20;
  std::size_t stepBytes = std::size_t(4) << 20;

 private:
  EditorState& state_;
  const SearchTerms& terms_;
  Platform& platform_;
  BackgroundJob& job_;
};

}  // namespace kestrove
