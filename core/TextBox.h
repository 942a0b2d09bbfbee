#pragma once
#include <QStringView>
#include <cstdint>
#include <string_view>

#include "core/Bytes.h"
#include "core/TextEncoding.h"

namespace kestrove {

// Names a text as it was at one moment (TextBox::Mark).
struct TextMark {
  std::uint64_t era = 0;    // changes whenever the whole text is set anew
  std::uint64_t state = 0;  // the edits applied within that era
  bool operator==(const TextMark&) const = default;
};

// What the document procedures need of a multi-line text area. Positions count every character
// from 0, both characters of a CR LF line break included; the text is in code-page bytes.
class TextBox {
 public:
  virtual ~TextBox() = default;

  virtual Bytes Text() const = 0;
  // The whole text without a copy, valid until the next change.
  virtual std::string_view Contents() = 0;
  // Replaces the whole text; raises the change handler as typing does.
  virtual void SetText(const Bytes& text) = 0;
  // The same for a text the area may keep instead of copying (a file just read).
  virtual void SetText(Bytes&& text) { SetText(static_cast<const Bytes&>(text)); }
  virtual std::int64_t TextLength() const = 0;
  // Whether the text differs from the point last marked unmodified (the file as loaded or
  // saved): every edit, SetText included, makes it modified; undoing back to that point
  // unmodified again.
  virtual bool IsModified() const = 0;
  // Marks the text as it is now as the file's (false), or as modified (true).
  virtual void SetModified(bool modified) = 0;
  bool IsEmpty() const { return TextLength() == 0; }
  // Names the text as it is now, for a save that writes a copy of it while editing goes on:
  // an edit after this call never counts as part of the text marked.
  virtual TextMark Mark() = 0;
  // The text named by `mark` is what the file holds now: the text counts as unmodified while
  // it is that one (as SetModified(false) at the moment of the mark would have made it).
  virtual void MarkSaved(const TextMark& mark) = 0;
  // Refuses every edit, whatever it comes from (keys, commands, an accessibility client),
  // while true; a whole text set by SetText still goes in.
  virtual void SetReadOnly(bool readOnly) = 0;

  // The lines as the area shows them, each ended by a line break (CR LF, LF or a lone CR), from
  // the area's own index: no copy of the text is made. Lines count from 0; LineOf gives the line
  // holding `pos` (a caret at the end of a line belongs to it) and LineStart its first position.
  virtual std::int64_t LineCount() const = 0;
  virtual std::int64_t LineOf(std::int64_t pos) const = 0;
  virtual std::int64_t LineStart(std::int64_t line) const = 0;

  // How the bytes stand for characters; a search reads the text and its search text so.
  virtual TextEncoding Encoding() const { return TextEncoding::Windows1253; }
  // `text` as typing it here would write it: in the area's encoding, with its line breaks.
  virtual Bytes TypedBytes(QStringView text) const = 0;

  virtual std::int64_t SelStart() const = 0;
  virtual std::int64_t SelLength() const = 0;
  // Selects `length` characters from `start` and scrolls the selection into view.
  virtual void SetSelection(std::int64_t start, std::int64_t length) = 0;
  // Replaces the selection (the caret is an empty one) with `bytes` as one edit that one undo
  // takes back; the caret ends right after them.
  virtual void ReplaceSelectionBytes(std::string_view bytes) = 0;
  // Replaces the characters from `start` to `end` with `bytes` as one edit, wherever the
  // selection is; the caret ends right after them, and undoing the edit gives back the
  // selection as it was before it.
  virtual void ReplaceRangeBytes(std::int64_t start, std::int64_t end, std::string_view bytes) {
    SetSelection(start, end - start);
    ReplaceSelectionBytes(bytes);
  }
};

}  // namespace kestrove
