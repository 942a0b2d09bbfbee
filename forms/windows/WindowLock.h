#pragma once
#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "forms/commands/ClipboardGuard.h"
#include "forms/commands/IdleWatch.h"
#include "forms/commands/LockCommands.h"
#include "platform/MsgBoxStyle.h"
#include "prefs/LockPreferences.h"

class QAction;
class QActionGroup;
class QMenu;
class QStackedWidget;

namespace kestrove {

class LockPanel;
class MainWindow;
class ScreenLockSignal;
class SettingsStore;
class TextView;

// Locking as the main window shows it: File > Lock (Ctrl+L), the idle time and the desktop's
// screen lock lock an encrypted document; the lock panel takes the text area's place; the
// commands that would show or change the text are disabled and the dialogs that show text are
// closed; text copied from the document leaves the clipboard. Format > Lock After and Clear
// Clipboard After choose the times.
class WindowLock : public QObject {
  Q_OBJECT
 public:
  // Puts its items into the window's menus and the panel beside the view. `terms` (the search
  // commands') are sealed with the document.
  WindowLock(MainWindow& window, EditorState& state, SearchTerms& terms, Platform& platform,
             TextView& view);

  bool IsLocked() const { return commands_.IsLocked(); }
  // The text is away from the view (from the moment a lock takes it until it is back).
  bool TextAway() const { return textAway_; }
  // File > Lock; also the idle time and the screen lock. False when nothing was locked now:
  // while a long job runs (a save, an opening, Find, Replace All...) the lock waits for it to
  // end and follows it; a job that waits on a question of its own is answered Cancel at once.
  // The text is sealed at once and the lock panel shows; should its key then not be protectable
  // (scrypt finds no memory), the user is told and chooses: try again, the text hidden
  // meanwhile, or show it again unlocked.
  bool Lock();
  // A lock asked for during a job, still to come.
  bool LockPending() const;
  // Unlock with the password typed into the panel. False, still locked, for a wrong one, a
  // lock whose memory was damaged or an unlock without memory for scrypt (each said so).
  bool UnlockFromPanel();

  void WatchScreenLock(ScreenLockSignal& signal);
  void ApplyLanguage(int language);
  void ApplyTimes(const LockTimes& times);
  LockTimes Times() const { return times_; }
  // The File > Lock item follows whether the document can be locked.
  void UpdateLockItem();

  LockCommands& Commands() { return commands_; }
  IdleWatch& Idle() { return idle_; }
  ClipboardGuard& Clipboard() { return clipboard_; }
  LockPanel& Panel() { return *panel_; }

 private:
  void CreateMenus();
  QMenu* AddChoices(QMenu* parent, const char* objectName, const std::vector<int>& values,
                    QActionGroup*& group, const std::function<void(int)>& chosen);
  // Every dialog closes, its boxes wiped; the search texts stay for the seal.
  void CloseDialogs();
  // The questions a job waits on (modal dialogs) are answered Cancel, so that the job ends.
  void AnswerJobQuestions();
  // The two steps of a lock: the text sealed and hidden at once, then its key wrapped. Each
  // says so when it cannot complete.
  bool Seal();
  bool ProtectKey();
  QString LockFailedText() const;
  void Say(const QString& text, MsgBoxIcon icon);
  void ShowLocked(bool locked);
  bool MayWrite();

  MainWindow& window_;
  EditorState& state_;
  SearchTerms& terms_;
  Platform& platform_;
  TextView& view_;
  LockCommands commands_;
  IdleWatch idle_;
  ClipboardGuard clipboard_;
  LockTimes times_;
  bool textAway_ = false;
  bool locking_ = false;  // a lock is under way (its questions run an event loop)
  bool unlockWhenKeyProtected_ = false;  // Unlock pressed while the lock's key was derived
  QStackedWidget* stack_ = nullptr;
  LockPanel* panel_ = nullptr;
  QAction* mnuFileLock_ = nullptr;
  QMenu* mnuFormatLockAfter_ = nullptr;
  QMenu* mnuFormatClearClipboard_ = nullptr;
  QActionGroup* lockAfterGroup_ = nullptr;
  QActionGroup* clipboardGroup_ = nullptr;
  // The commands disabled while locked, with whether each was enabled before.
  std::vector<std::pair<QPointer<QAction>, bool>> disabled_;
};

}  // namespace kestrove
