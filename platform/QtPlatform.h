#pragma once
#include "platform/Platform.h"
#include "platform/QtFileDialogState.h"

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
  void ForgetFileDialogVisit() override;
  bool ShowFont(QWidget* owner, FontChoice& choice) override;
  void ShowAbout(QWidget* owner, const QString& appName, const QString& otherText) override;
  void SetBusy(bool busy) override;

 private:
  std::optional<FileDialogResult> RunFileDialog(QWidget* owner, const FileDialogRequest& request,
                                                bool save);

  // What the dialogs keep of where they went, as it was before the last one: put back when it
  // is to be forgotten.
  struct Kept {
    QString lastFolder;
    QtFileDialogState qt;
  };
  Kept KeptNow() const { return {lastFolder_, QtFileDialogState::Read()}; }
  // Where a dialog that names no folder of its own starts: where the user last chose a file, or
  // where Qt's dialogs last were (never Qt's own memory of this run, which a forgotten visit
  // cannot reach), or the working folder.
  QString StartFolder(const QString& requested) const;

  // Where the user last chose a file, for a dialog that names no folder of its own.
  QString lastFolder_;
  Kept beforeLastDialog_;
  // Whether the Open dialog lists hidden files: as the user left it last time.
  bool showHidden_ = false;
};

}  // namespace kestrove
