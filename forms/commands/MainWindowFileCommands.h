#pragma once
#include "forms/commands/DocumentWindow.h"
#include "forms/commands/FileCommands.h"

namespace kestrove {

class MainWindow;

// The file commands installed in the main window: its File menu items, its prompt for unsaved
// changes (used by a drop too) and its close request run FileCommands on its state.
class MainWindowFileCommands : private DocumentWindow {
 public:
  explicit MainWindowFileCommands(MainWindow& window);

  FileCommands& Commands() { return commands_; }

 private:
  QWidget* DialogOwner() override;
  void SetCaption() override;
  void ClearTextArea() override;
  void DisableSaveAndPasswordItems() override;
  void CloseWindow() override;
  void HideWindow() override;
  void WritePreferences() override;

  MainWindow& window_;
  FileCommands commands_;
};

}  // namespace kestrove
