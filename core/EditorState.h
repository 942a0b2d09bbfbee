#pragma once
#include <QString>
#include <cstdint>

#include "core/Document.h"
#include "core/FindEngine.h"
#include "core/TextBox.h"

namespace kestrove {

// What the windows of one editor share: the document, the text view that shows it, the search
// and the interface choices. Created with the program and handed to the windows that need it.
class EditorState {
 public:
  Document document;
  TextBox* ActiveText = nullptr;  // the text view that shows the document (the main window's)

  QString FindWhat;    // the search text, as typed in the find dialog
  FindSettings Find;  // its direction, case and wrap-around
  QString ReplaceWith;  // the replacement, as typed in the replace dialog

  std::int16_t Language = 0;  // 0 English, 1 Greek
  bool HidePass = false;      // the password dialog shows dots
  bool Closing = false;       // the main window is closing: its bounds are no longer recorded
};

}  // namespace kestrove
