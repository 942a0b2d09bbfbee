#pragma once
#include <QObject>
#include <QPointer>

#include "core/EditorState.h"

namespace kestrove {

class Platform;
class FindDialog;
class GoToDialog;
class TextView;

// The Edit menu's Find..., Find Next and Go To... for one main window: it opens the find dialog
// (one at a time, pre-filled with the last search) and the Go To dialog, and runs searches on
// the visible text area.
class SearchCommands : public QObject {
  Q_OBJECT
 public:
  SearchCommands(EditorState& state, Platform& platform, QWidget* mainWindow);

  // Opens the find dialog, or brings the open one forward, with FindWhat wholly selected.
  void ShowFind();
  // Menu Find Next (F3): the dialog when the search text is blank, else a search with the
  // settings in force. It never reads the dialog, even while it is open.
  void MenuFindNext();
  // Searches the visible text area for FindWhat with FindDir and MatchCase: the match becomes
  // the selection, or a message box (owned by `messageOwner`) says it cannot be found.
  void FindNext(QWidget* messageOwner);
  // Opens the Go To dialog modally; returns when it is closed.
  void ShowGoTo();

  // The open find dialog, or null.
  FindDialog* OpenFindDialog() const;

 private:
  // Takes away the room a search made above the text for the find dialog.
  void TakeRoomAway();

  EditorState& state_;
  Platform& platform_;
  QWidget* mainWindow_;
  QPointer<FindDialog> find_;
  QPointer<TextView> roomArea_;
};

}  // namespace kestrove
