/*
 * Adapts the main window to the DocumentWindow hooks that FileCommands calls back into, and wires
 * the File menu items to the matching FileCommands methods. commands_ is built with *this as its
 * window, so each hook forwards to window_ or its menu items.
 */
#include "forms/SorrelFileCommands.h"

#include <QAction>

#include "forms/textview/TextView.h"
#include "forms/frmSorrel.h"

namespace kestrove {

SorrelFileCommands::SorrelFileCommands(frmSorrel& window)
    : window_(window), commands_(window.State(), window.GetPlatform(), *this) {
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

QWidget* SorrelFileCommands::DialogOwner() { return &window_; }

void SorrelFileCommands::SetCaption() { window_.SetCaption(); }

void SorrelFileCommands::ClearTextArea() {
  // Clearing goes through SetText with empty Bytes, like any other assignment of the text.
  window_.txtText()->SetText({});
}

void SorrelFileCommands::DisableSaveAndPasswordItems() {
  window_.mnuFileSave()->setEnabled(false);
  window_.mnuFileSaveAs()->setEnabled(false);
  window_.mnuEditPass()->setEnabled(false);
}

void SorrelFileCommands::CloseWindow() { window_.close(); }

void SorrelFileCommands::HideWindow() { window_.hide(); }

void SorrelFileCommands::WritePreferences() { window_.WritePreferences(); }

}  // namespace kestrove
