#pragma once
#include <QMainWindow>
#include <array>

#include "core/EditorState.h"

namespace kestrove {

class Platform;
class SettingsStore;
class TextArea;

// The editor's main window: a menu bar over one text area that fills the client area. It holds
// two text areas, txtText(0) without wrapping and txtText(1) with it, and shows one of them.
class frmSorrel : public QMainWindow {
  Q_OBJECT
 public:
  frmSorrel(EditorState& state, Platform& platform, SettingsStore& settings,
            QWidget* parent = nullptr);

  // The start-up sequence: language, command line and its file, stored preferences, word wrap,
  // interface language. `commandLine` is the argument part of the process command line.
  void Load(const QString& commandLine);

  TextArea* txtText(int index) const { return txtText_[size_t(index)]; }
  void ApplyWrap(bool showDecrypted);
  void SetCaption();

 private:
  void LoadFromCommandLine(const QString& commandLine);
  void OnTextChanged();

  EditorState& state_;
  Platform& platform_;
  SettingsStore& settings_;
  std::array<TextArea*, 2> txtText_{};
  bool wrapChecked_ = false;
};

}  // namespace kestrove
