#pragma once
#include <QObject>
#include <QPointer>

#include "core/EditorState.h"
#include "core/SearchTerms.h"
#include "forms/commands/BackgroundFind.h"
#include "forms/commands/ReplaceCommands.h"

class QLineEdit;

namespace kestrove {

class BackgroundJob;
class JobOwner;
class Platform;
class FindDialog;
class GoToDialog;
class ReplaceDialog;
class TextView;

// The Edit menu's Find..., Find Next, Replace... and Go To... for one main window: it opens the
// find or the replace dialog (one of them at a time, pre-filled with the last search) and the
// Go To dialog, and runs searches and replacements on the visible text area. It owns the search
// terms: the dialogs, the replacing and the lock work on them by reference.
class SearchCommands : public QObject {
  Q_OBJECT
 public:
  // A search or Replace All of a large text runs on `job`, the window's one runner of slow
  // jobs; both are long jobs of `jobs`.
  SearchCommands(EditorState& state, Platform& platform, BackgroundJob& job, JobOwner& jobs,
                 QWidget* mainWindow);

  // Opens the find dialog, or brings the open one forward, with the search text wholly selected.
  void ShowFind();
  // Menu Find Next (F3): the dialog when the search text is blank, else a search with the
  // settings in force. It never reads the dialog, even while it is open.
  void MenuFindNext();
  // Searches the visible text area for the search text with the direction and options in force: the
  // match becomes the selection, or a message box (owned by `messageOwner`) says it cannot be
  // found. A search that takes longer than half a second shows its progress, with Cancel: a
  // cancelled search changes nothing.
  // `down` searches down whatever the direction in force (the replace dialog's searches).
  void FindNext(QWidget* messageOwner, bool down = false);
  // Opens the replace dialog (closing the find dialog), or brings the open one forward.
  void ShowReplace();
  // The replace dialog's Replace: the selected occurrence is replaced, then the next one found.
  void Replace();
  // The replace dialog's Replace All; the dialog says how many, or a message that there were none.
  void ReplaceAll();
  ReplaceCommands& Replacing() { return replacing_; }
  BackgroundFind& Finding() { return finding_; }
  // Opens the Go To dialog modally; returns when it is closed.
  void ShowGoTo();

  // The last search: its texts, direction and options.
  SearchTerms& Terms() { return terms_; }
  // Another document came in (New, Open, a recent file): the next search starts from an empty
  // search text. An open dialog keeps showing what it shows; the replacement and the options stay.
  void ForgetSearchText() { terms_.findWhat.clear(); }

  // The open find dialog, or null.
  FindDialog* OpenFindDialog() const;
  ReplaceDialog* OpenReplaceDialog() const;

 private:
  void BringUp(QWidget* dialog, QLineEdit* findBox);
  // Takes away the room a search made above the text for the find dialog.
  void TakeRoomAway();
  void ShowNotFound(QWidget* messageOwner);

  EditorState& state_;
  Platform& platform_;
  JobOwner& jobs_;
  QWidget* mainWindow_;
  SearchTerms terms_;
  ReplaceCommands replacing_;
  BackgroundFind finding_;
  QPointer<FindDialog> find_;
  QPointer<ReplaceDialog> replace_;
  QPointer<TextView> roomArea_;
};

}  // namespace kestrove
