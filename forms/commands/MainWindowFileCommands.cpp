/*
 * Connects the main window's File menu items to FileCommands and gives those commands the window
 * operations they call back for, through the DocumentWindow overrides below. commands_ is built
 * with this object as its DocumentWindow, so every callback lands on window_; window_ is declared
 * before commands_, so it is already bound when commands_ is constructed.
 */
#include "forms/commands/MainWindowFileCommands.h"

#include <QAction>

#include "forms/textview/TextView.h"
#include "forms/windows/MainWindow.h"

namespace kestrove {

MainWindowFileCommands::MainWindowFileCommands(MainWindow& window)
    : window_(window), commands_(window.State(), window.GetPlatform(), *this) {
  // Each connection uses the window as its context object, so Qt drops it when the window is
  // destroyed.
  QObject::connect(window.mnuFileNew(), &QAction::triggered, &window, [this] { commands_.FileNew(); });
  QObject::connect(window.mnuFileOpen(), &QAction::triggered, &window,
                   [this] { commands_.FileOpen(); });
  QObject::connect(window.mnuFileSave(), &QAction::triggered, &window,
                   [this] { commands_.FileSave(); });
  QObject::connect(window.mnuFileSaveAs(), &QAction::triggered, &window,
                   [this] { commands_.FileSaveAs(); });
  QObject::connect(window.mnuFileExit(), &QAction::triggered, &window,
                   [this] { commands_.FileExit(); });
}

QWidget* MainWindowFileCommands::DialogOwner() { return &window_; }

void MainWindowFileCommands::SetCaption() { window_.SetCaption(); }

void MainWindowFileCommands::ClearTextArea() {
  window_.txtText()->SetText({});
}

// Save, Save As and the Edit menu's password item are switched off together.
void MainWindowFileCommands::DisableSaveAndPasswordItems() {
  window_.mnuFileSave()->setEnabled(false);
  window_.mnuFileSaveAs()->setEnabled(false);
  window_.mnuEditPass()->setEnabled(false);
}

void MainWindowFileCommands::CloseWindow() { window_.close(); }

void MainWindowFileCommands::HideWindow() { window_.hide(); }

void MainWindowFileCommands::WritePreferences() { window_.WritePreferences(); }

}  // namespace kestrove
