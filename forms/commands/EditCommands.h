#pragma once
#include <QObject>

class QAction;
class QMenu;

namespace kestrove {

class TextView;

// The Edit menu's editing commands on the text view: Undo (Ctrl+Z), Redo (Ctrl+Y), Cut, Copy,
// Paste, Delete and Select All (Ctrl+A), put above the menu's other items. Each is enabled while
// it can do something: Undo and Redo while there is a step to take back or apply again, Cut,
// Copy and Delete while text is selected, Paste while the clipboard holds text, Select All while
// there is text. The actions carry object names (mnuEditUndo, ...), by which they are found.
class EditCommands : public QObject {
  Q_OBJECT
 public:
  // Adds the items to `menu` in front of `before` (its first item).
  EditCommands(TextView& view, QMenu* menu, QAction* before);

  void ApplyLanguage(int language);
  // Puts every item's enabled state right for the view as it is now.
  void UpdateEnabled();
  // While blocked (the document is locked) every item stays disabled, whatever the view and
  // the clipboard hold; unblocking puts them right again.
  void SetBlocked(bool blocked);

 private:
  QAction* Add(const char* name, const QKeySequence& shortcut, void (TextView::*slot)());

  TextView& view_;
  QMenu* menu_;
  QAction* before_;
  QAction* undo_ = nullptr;
  QAction* redo_ = nullptr;
  QAction* cut_ = nullptr;
  QAction* copy_ = nullptr;
  QAction* paste_ = nullptr;
  QAction* delete_ = nullptr;
  QAction* selectAll_ = nullptr;
  bool blocked_ = false;
};

}  // namespace kestrove
