#pragma once
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/EditorState.h"
#include "core/TextEncoding.h"

class QWidget;

namespace kestrove {

class JobOwner;
class Platform;
class TextView;

// Format > Encoding and the offer to switch a document to UTF-8: the document's encoding and the
// view's reading of the bytes kept as one. Reopening reads the same bytes in another encoding;
// converting writes the text's characters in another one, as one edit that one undo takes back,
// the encoding with it. Both go through the whole text: long jobs of `jobs`.
class EncodingCommands {
 public:
  EncodingCommands(EditorState& state, Platform& platform, QWidget* owner, TextView& view,
                   JobOwner& jobs);

  // Told after the document's encoding changed, for the menu and the status bar.
  std::function<void()> changed;

  // A new text is in the view (opened, decrypted, new): the view reads it as the document says,
  // and the conversions of the text before are forgotten.
  void Follow();

  // Reads the bytes as `encoding`, not changing one of them. A text with changes is asked about
  // first (they were typed as the other encoding). True when the encoding changed.
  bool ReopenAs(TextEncoding encoding);
  // Writes the text in `encoding`. A text that holds a character (or, in UTF-8, a byte that is
  // no character) `encoding` cannot hold is refused with a message and stays as it is.
  bool ConvertTo(TextEncoding encoding);
  // The offer accepted: the text converted to UTF-8 (one edit), then `refused` put where the
  // selection was, as typing would have.
  bool SwitchToUtf8AndInsert(const QString& refused);

  // After every change of the text: an undo or redo across a conversion takes the encoding
  // back, or forth, with the bytes.
  void OnContentChanged();

 private:
  void Apply(TextEncoding encoding);
  // Where `pos` of the text in `from` lands once the text is in `to`.
  std::int64_t ConvertedOffset(std::int64_t pos, TextEncoding from, TextEncoding to) const;

  // The undo history's state on either side of a conversion, and the encoding there.
  struct Side {
    std::uint64_t state;
    TextEncoding encoding;
  };

  EditorState& state_;
  Platform& platform_;
  QWidget* owner_;
  TextView& view_;
  JobOwner& jobs_;
  std::vector<Side> sides_;
};

}  // namespace kestrove
