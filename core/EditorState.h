#pragma once

#include "core/Document.h"
#include "core/Language.h"
#include "core/TextBox.h"

namespace kestrove {

// The interface choices every window follows: the language of its texts, and whether password
// boxes show dots.
struct InterfacePreferences {
  Language language = kEnglish;
  bool hidePasswords = false;
};

// What the windows of one editor share: the document, the text view that shows it and the
// interface choices. Created with the program and handed to the windows that need it.
class EditorState {
 public:
  Document document;
  TextBox* ActiveText = nullptr;  // the text view that shows the document (the main window's)

  InterfacePreferences ui;
};

}  // namespace kestrove
