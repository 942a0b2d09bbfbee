#pragma once

class QWidget;

namespace kestrove {

// What the file commands need of the main window besides EditorState (which holds ActiveText):
// the caption, the two text areas, three menu items and the window's own life. Kept this small
// so the commands can be driven by a test without the whole window.
class DocumentWindow {
 public:
  virtual ~DocumentWindow() = default;

  // Owner of message boxes and file dialogs.
  virtual QWidget* DialogOwner() = 0;
  // Caption := DocTitle & " - Kestrove".
  virtual void SetCaption() = 0;
  // Empties the text view (and its undo history).
  virtual void ClearTextArea() = 0;
  // Disables mnuFileSave, mnuFileSaveAs and mnuEditPass.
  virtual void DisableSaveAndPasswordItems() = 0;
  // Unloads the window, which raises its close request.
  virtual void CloseWindow() = 0;
  virtual void HideWindow() = 0;
  virtual void WritePreferences() = 0;
};

}  // namespace kestrove
