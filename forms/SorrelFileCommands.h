#pragma once
#include "forms/DocumentWindow.h"
#include "forms/FileCommands.h"

namespace kestrove {

class frmSorrel;

// The file commands installed in the main window: its File menu items, its prompt for unsaved
// changes (used by a drop too) and its close request run FileCommands on its state.
class SorrelFileCommands : private DocumentWindow {
 public:
  explicit SorrelFileCommands(frmSorrel& window);

  FileCommands& Commands() { return commands_; }

 private:
  QWidget* DialogOwner() override;
  void SetCaption() override;
  void ClearTextArea() override;
  void DisableSaveAndPasswordItems() override;
  void CloseWindow() override;
  void HideWindow() override;
  void WritePreferences() override;

  frmSorrel& window_;
  FileCommands commands_;
};

}  // namespace kestrove
