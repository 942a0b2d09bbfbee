#pragma once
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>

#include "core/EditorState.h"

class QAction;
class QMenu;

namespace kestrove {

class FileCommands;
class Platform;
class SearchCommands;
class SettingsStore;
class MainWindowFileCommands;
class TextView;

// The main window's last position and size in the normal state (neither minimised nor
// maximised), in twips. Left and Top are the window's position as move() takes it; Width and
// Height its size as resize() takes it (without the window manager's frame), so the bounds
// read back at the next start put the window exactly where it was.
struct NormalBounds {
  std::int16_t Left = 0;
  std::int16_t Top = 0;
  std::int16_t Width = 0;
  std::int16_t Height = 0;
};

// The editor's main window: a menu bar over one text view that fills the client area. Format >
// Word Wrap switches the view's mode; the text, caret, selection and undo history stay.
class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  MainWindow(EditorState& state, Platform& platform, SettingsStore& settings,
            QWidget* parent = nullptr);
  ~MainWindow() override;

  // The start-up sequence: language, command line and its file, stored preferences, word wrap,
  // interface language. `commandLine` is the argument part of the process command line.
  void Load(const QString& commandLine);

  EditorState& State() { return state_; }
  Platform& GetPlatform() { return platform_; }
  SettingsStore& Settings() { return settings_; }

  TextView* txtText() const { return txtText_; }
  // The text view as EditorState::ActiveText once Load has chosen it; null before.
  TextView* ActiveTextArea() const;

  // Caption := DocTitle & " - Kestrove".
  void SetCaption();
  // Makes the text view ActiveText and puts it into word wrap mode when Format > Word Wrap is
  // checked. With `showDecrypted` (start-up) it is filled with the decrypted text when there is
  // a password, else with CurText; the Word Wrap command passes false and the view, which holds
  // CurText already, keeps its text and its undo history. Changed is kept as it was.
  void ApplyWrap(bool showDecrypted);
  // Puts the current language into the caption (an untitled document's title follows it) and
  // into every menu caption. Shortcuts, check marks and enabled states stay as they are.
  void ApplyLanguage();
  // The click on Help > Language select > English (0) or Greek (1).
  void SelectLanguage(int index);
  // Loads a file dropped on the window or on a text area. Asks QuerySave first; a file that
  // cannot be read is reported and leaves the document as it was.
  void LoadDroppedFile(const QString& path);
  // Edit > Password...: the password dialog, modal.
  void ShowPasswordDialog();

  // Records the window's bounds in NormalBounds when it is in the normal state.
  void RememberBounds();
  const NormalBounds& Bounds() const { return normalBounds_; }

  // Edit > Find..., Find Next and Go To...
  SearchCommands* Search() const { return search_; }
  void ShowFind();


  // New, Open, Save, Save As, Exit and the close request (installed at construction).
  FileCommands& Commands();
  // Stores the fourteen preferences as the window has them now; run once by a close that goes
  // ahead, after the window is hidden.
  void WritePreferences();

  // Menus and menu items.
  QMenu* mnuFile() const { return mnuFile_; }
  QAction* mnuFileNew() const { return mnuFileNew_; }
  QAction* mnuFileOpen() const { return mnuFileOpen_; }
  QAction* mnuFileSave() const { return mnuFileSave_; }
  QAction* mnuFileSaveAs() const { return mnuFileSaveAs_; }
  QAction* mnuFileSep1() const { return mnuFileSep1_; }
  QAction* mnuFileExit() const { return mnuFileExit_; }
  QMenu* mnuEdit() const { return mnuEdit_; }
  QAction* mnuEditPass() const { return mnuEditPass_; }
  QAction* mnuEditSep1() const { return mnuEditSep1_; }
  QAction* mnuEditFind() const { return mnuEditFind_; }
  QAction* mnuEditFindNext() const { return mnuEditFindNext_; }
  QAction* mnuEditGoTo() const { return mnuEditGoTo_; }
  QAction* mnuEditSep2() const { return mnuEditSep2_; }
  QAction* mnuEditTimeDate() const { return mnuEditTimeDate_; }
  QMenu* mnuFormat() const { return mnuFormat_; }
  QAction* mnuFormatWrap() const { return mnuFormatWrap_; }
  QAction* mnuFormatFont() const { return mnuFormatFont_; }
  QMenu* mnuHelp() const { return mnuHelp_; }
  QAction* mnuHelpAbout() const { return mnuHelpAbout_; }
  QAction* mnuHelpSep1() const { return mnuHelpSep1_; }
  QMenu* mnuHelpLanguage() const { return mnuHelpLanguage_; }
  QAction* mnuHelpLanguageSelect(int index) const { return mnuHelpLanguageSelect_[size_t(index)]; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void CreateMenus();
  void LoadFromCommandLine(const QString& commandLine);
  void OnTextChanged();
  void OnWordWrap();
  void OnFilesDropped(const QStringList& paths);
  void EnableTextItems(bool hasText);

  EditorState& state_;
  Platform& platform_;
  SettingsStore& settings_;
  TextView* txtText_ = nullptr;
  NormalBounds normalBounds_;
  SearchCommands* search_ = nullptr;

  QMenu* mnuFile_ = nullptr;
  QAction* mnuFileNew_ = nullptr;
  QAction* mnuFileOpen_ = nullptr;
  QAction* mnuFileSave_ = nullptr;
  QAction* mnuFileSaveAs_ = nullptr;
  QAction* mnuFileSep1_ = nullptr;
  QAction* mnuFileExit_ = nullptr;
  QMenu* mnuEdit_ = nullptr;
  QAction* mnuEditPass_ = nullptr;
  QAction* mnuEditSep1_ = nullptr;
  QAction* mnuEditFind_ = nullptr;
  QAction* mnuEditFindNext_ = nullptr;
  QAction* mnuEditGoTo_ = nullptr;
  QAction* mnuEditSep2_ = nullptr;
  QAction* mnuEditTimeDate_ = nullptr;
  QMenu* mnuFormat_ = nullptr;
  QAction* mnuFormatWrap_ = nullptr;
  QAction* mnuFormatFont_ = nullptr;
  QMenu* mnuHelp_ = nullptr;
  QAction* mnuHelpAbout_ = nullptr;
  QAction* mnuHelpSep1_ = nullptr;
  QMenu* mnuHelpLanguage_ = nullptr;
  std::array<QAction*, 2> mnuHelpLanguageSelect_{};

  std::unique_ptr<MainWindowFileCommands> fileCommands_;
};

}  // namespace kestrove
