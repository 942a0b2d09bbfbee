#pragma once
#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>

#include "core/EditorState.h"
#include "forms/commands/FileCommands.h"
#include "forms/commands/JobOwner.h"
#include "forms/windows/DialogPasswordAsker.h"
#include "prefs/StoredPreferences.h"

class QAction;
class QMenu;
class QShortcut;

namespace kestrove {

class EditCommands;
class EncodingCommands;
class EncodingOfferBar;
class Platform;
class RecentFiles;
class SearchCommands;
class StatusBar;
class LoadProgress;
class PreferenceSaver;
class TextZoom;
class LineEndsMenu;
class SettingsStore;
class TextView;
class WindowLock;

// The editor's main window: a menu bar over one text view that fills the client area. Format >
// Word Wrap switches the view's mode; the text, caret, selection and undo history stay.
// Its menu items carry object names (mnuFileSave, mnuEditFind, ...), by which they are found.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow(EditorState& state, Platform& platform, SettingsStore& settings,
             QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up sequence: language, the hide choice, command line and its file, the other
  // stored preferences, word wrap, interface language. `commandLine` is the argument part of the
  // process command line; `password`, when given, is its password, taken out of the arguments
  // before they could be read (or read from a descriptor or file), in place of "password=".
  void Load(const QString& commandLine, const std::optional<QString>& password = std::nullopt);

  // Whether the current document may be replaced or abandoned: asks about unsaved changes
  // (and saves when told to). False when the user cancelled or the save did not complete.
  bool maybeSave();
  // Makes the file at `path` the document (FileCommands::LoadFile); the caller has asked
  // maybeSave. `password` (the command line's) opens an age file without asking. True when the
  // file was loaded.
  bool loadFile(const QString& path, const Secret& password = {});
  // Writes the document, to a newly chosen file with `asNew`. True when the file holds the text.
  bool saveFile(bool asNew);

  EditorState& State() { return state_; }
  // The long jobs under way, which every command that would close the window, replace, save
  // or seal the text asks first.
  JobOwner& Jobs() { return jobs_; }
  // The file steps behind the File menu.
  FileCommands& Files() { return files_; }
  const EditorState& State() const { return state_; }
  TextView* textView() const { return textView_; }
  // The Edit menu's searches, and the search terms they keep.
  SearchCommands& Search() { return *search_; }
  // Locking the document: File > Lock, the idle time, the screen lock, the lock panel.
  WindowLock& Locking() { return *lock_; }
  bool WordWrap() const;

  // Caption := the document's title & " - Kestrove", marked "*" in front while the text
  // differs from the file (Qt's windowModified).
  void SetCaption();

  // Shows a short message on the status bar for `milliseconds` (0: until cleared), even while
  // the user keeps the bar hidden.
  void ShowTransientMessage(const QString& text, int milliseconds = 3000);
  void ClearTransientMessage();

  // The desktop session is ending: asks about unsaved changes as a close does when the session
  // lets it (`allowsInteraction`). False when the user cancelled: the session must not end.
  bool CommitSessionData(bool allowsInteraction);

  RecentFiles& Recent() { return *recent_; }
  TextZoom& Zoom() { return *zoom_; }
  StatusBar& Status() { return *status_; }
  EditCommands& Editing() { return *editCommands_; }
  EncodingCommands& Encodings() { return *encoding_; }
  EncodingOfferBar& EncodingOffer() { return *encodingOffer_; }
  // Puts the current language into the caption (an untitled document's title follows it) and
  // into every menu caption. Shortcuts, check marks and enabled states stay as they are.
  void ApplyLanguage();
  // Help > Language select > English (0) or Greek (1).
  void SelectLanguage(int index);

  // The window's bounds in the normal state (neither minimised nor maximised), in twips, as
  // last recorded: Left and Top as move() takes them, Width and Height as resize() does
  // (without the window manager's frame), each rounded to a 16-bit whole number, so the bounds
  // read back at the next start put the window exactly where it was.
  const BoundsTwips& NormalBounds() const { return normalBounds_; }
  // Records the window's bounds when it is in the normal state.
  void RememberBounds();

  // Stores the preferences as the window has them now; run once by a close that goes ahead,
  // after the window is hidden. A change is stored soon after it is made as well
  // (PreferenceSaver).
  void WritePreferences();
  // A close went ahead (the unsaved-changes prompt let it): the window is going away.
  bool Closed() const { return closed_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void newFile();
  void open();
  void showPasswordDialog();
  void CreateMenus();
  void CreateFileMenu();
  void CreateEditMenu();
  void CreateFormatMenu();
  void CreateEncodingMenu();
  // Format > Encoding's submenus check the document's encoding and the one for new documents.
  void UpdateEncodingItems();
  // A new text is in the view: it is read in the document's encoding, and an offer made for
  // the text before goes.
  void FollowDocumentEncoding();
  // While the document is locked its text is away: a command on it gets a beep and true.
  bool TextLocked();
  void CreateHelpMenu();
  void CreateViewMenu();
  void ApplyMoreLanguage();
  void OpenRecent(const QString& path);
  void UpdateModifiedMark();
  // Whether the caption marks the text as differing from the file.
  bool ShowsModified() const;
  void LoadFromCommandLine(const QString& commandLine, const std::optional<QString>& password);
  void ApplyWordWrap();
  void OnTextChanged();
  void OnFilesDropped(const QStringList& paths);
  void OnActivated();
  void EnableTextItems(bool hasText);
  QAction* AddItem(QMenu* menu, const char* objectName, const QString& caption,
                   const QKeySequence& shortcut = {});
  // Asks the jobs under way whether `request` may go ahead now: one that must wait is kept
  // (`retry` runs once the jobs have ended), one that is refused beeps. True: go ahead.
  bool MayGoAhead(JobRequest request, std::function<void()> retry = {});
  void ShowStatus(const QString& text);
  // Every value the store keeps, as the window has them now.
  std::vector<SettingWrite> PreferenceWritesNow();
  // While a large file is read on after its first screen: its progress with Cancel (and Esc),
  // and the items that would save or re-encrypt a text not all there yet disabled.
  void ShowLoading(std::int64_t loaded, std::int64_t total);
  void EndLoading();

  EditorState& state_;
  Platform& platform_;
  SettingsStore& settings_;
  DialogPasswordAsker passwords_;
  JobOwner jobs_;
  FileCommands files_;
  TextView* textView_ = nullptr;
  BoundsTwips normalBounds_;
  SearchCommands* search_ = nullptr;
  WindowLock* lock_ = nullptr;
  EditCommands* editCommands_ = nullptr;
  std::unique_ptr<EncodingCommands> encoding_;
  EncodingOfferBar* encodingOffer_ = nullptr;
  RecentFiles* recent_ = nullptr;
  PreferenceSaver* saver_ = nullptr;
  StatusBar* status_ = nullptr;
  TextZoom* zoom_ = nullptr;
  LoadProgress* loadProgress_ = nullptr;
  QShortcut* cancelLoad_ = nullptr;  // Esc, while a file is read
  int loadingPercent_ = -1;
  bool closing_ = false;           // in closeEvent: a second close adds nothing
  bool closed_ = false;            // a close went ahead: the bounds are no longer recorded

  QMenu* mnuFile_ = nullptr;
  QAction* mnuFileNew_ = nullptr;
  QAction* mnuFileOpen_ = nullptr;
  QAction* mnuFileSave_ = nullptr;
  QAction* mnuFileSaveAs_ = nullptr;
  QAction* mnuFileExit_ = nullptr;
  QMenu* mnuEdit_ = nullptr;
  QAction* mnuEditPass_ = nullptr;
  QAction* mnuEditFind_ = nullptr;
  QAction* mnuEditFindNext_ = nullptr;
  QAction* mnuEditReplace_ = nullptr;
  QAction* mnuEditGoTo_ = nullptr;
  QAction* mnuEditTimeDate_ = nullptr;
  QMenu* mnuFormat_ = nullptr;
  QAction* mnuFormatWrap_ = nullptr;
  QAction* mnuFormatFont_ = nullptr;
  QMenu* mnuFormatEncoding_ = nullptr;
  QMenu* mnuFormatReopenAs_ = nullptr;
  QMenu* mnuFormatConvertTo_ = nullptr;
  QMenu* mnuFormatNewDocuments_ = nullptr;
  // Each submenu's items, in the order of TextEncoding (Windows-1253, UTF-8).
  std::array<QAction*, 2> mnuFormatReopenAsItems_{};
  std::array<QAction*, 2> mnuFormatConvertToItems_{};
  std::array<QAction*, 2> mnuFormatNewDocumentsItems_{};
  LineEndsMenu* lineEnds_ = nullptr;
  QMenu* mnuView_ = nullptr;
  QMenu* mnuViewZoom_ = nullptr;
  QAction* mnuViewZoomIn_ = nullptr;
  QAction* mnuViewZoomOut_ = nullptr;
  QAction* mnuViewZoomReset_ = nullptr;
  QAction* mnuViewStatusBar_ = nullptr;
  QMenu* mnuHelp_ = nullptr;
  QAction* mnuHelpAbout_ = nullptr;
  QMenu* mnuHelpLanguage_ = nullptr;
  std::array<QAction*, 2> mnuHelpLanguageSelect_{};
};

}  // namespace kestrove
