#pragma once
#include "platform/Platform.h"

namespace kestrove {

// The real desktop: Qt's message box and widget-based dialogs (they render Greek and can be
// driven in tests).
class QtPlatform : public Platform {
 public:
  MsgBoxAnswer MsgBox(QWidget* owner, const QString& prompt, MsgBoxStyle style,
                      const QString& title) override;
  std::optional<FileDialogResult> ShowOpen(QWidget* owner,
                                           const FileDialogRequest& request) override;
  std::optional<FileDialogResult> ShowSave(QWidget* owner,
                                           const FileDialogRequest& request) override;
  bool ShowFont(QWidget* owner, FontChoice& choice) override;
  void ShowAbout(QWidget* owner, const QString& appName, const QString& otherText) override;
  void SetBusy(bool busy) override;

 private:
  std::optional<FileDialogResult> RunFileDialog(QWidget* owner, const FileDialogRequest& request,
                                                bool save);

  // Where the user last chose a file, for a dialog that names no folder of its own.
  QString lastFolder_;
  // Whether the Open dialog lists hidden files: as the user left it last time.
  bool showHidden_ = false;
};

}  // namespace kestrove
