#pragma once
#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/FindEngine.h"

class QWidget;

namespace kestrove {

class BackgroundJob;
class TextBox;

// Find Next over a text area's whole text. A large text is searched on a worker thread while the
// window paints, the text read-only; once the search has taken longer than half a second a
// progress window shows how far it has got, and its Cancel (or Esc) stops it.
class BackgroundFind {
 public:
  explicit BackgroundFind(BackgroundJob& job) : job_(job) {}

  // FindNext's answer for `what` (bytes in the text's encoding) from the text's selection: the
  // 1-based position of the match or 0; nothing when the user cancelled (or another job runs).
  // The progress window, titled `label`, is owned by `owner`.
  std::optional<std::int64_t> Find(TextBox& text, std::string_view what,
                                   const FindSettings& settings, QWidget* owner,
                                   const QString& label, const QString& cancelCaption);

  // A smaller text is searched on the interface thread: it takes a moment, and keys typed
  // meanwhile wait for it instead of being dropped. Tests lower it.
  std::size_t inBackgroundFrom = std::size_t(16) << 20;

 private:
  BackgroundJob& job_;
};

}  // namespace kestrove
