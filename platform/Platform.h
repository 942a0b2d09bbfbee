#pragma once
#include <QFlags>
#include <QString>
#include <cstdint>
#include <optional>

#include "core/FontChoice.h"
#include "platform/MsgBoxStyle.h"

class QWidget;

namespace kestrove {

// What an open or save dialog is asked to see to.
enum class FileDialogFlag {
  kOverwritePrompt = 0x1,  // choosing a file that exists asks before it is replaced
  kHideReadOnly = 0x2,     // no "open read-only" choice
  kPathMustExist = 0x4,    // a typed name must lie in a folder that exists
  kFileMustExist = 0x8,    // a typed name must be a file that exists
};
Q_DECLARE_FLAGS(FileDialogFlags, FileDialogFlag)

// A request for the open or save dialog. `filter` is pairs of description and pattern
// separated by "|" ("Text files|*.txt|Encrypted files|*.encr"); `filterIndex` counts from 1.
struct FileDialogRequest {
  QString title;
  QString filter;
  int filterIndex = 1;
  FileDialogFlags flags;
  QString fileName;
  // The folder the dialog starts in; empty: the folder the user last chose a file in.
  QString folder;
};

struct FileDialogResult {
  QString fileName;   // full path
  QString fileTitle;  // the file's name without its folder
  // The file type showing when the dialog closed, counted from 1 as in the request; 0: the
  // dialog did not say, and the one the request offered first stands.
  int filterIndex = 0;
};

// What the editor takes from the desktop. The windows call it instead of the toolkit, so tests
// can script every answer (FakePlatform) and the real program uses QtPlatform.
class Platform {
 public:
  virtual ~Platform() = default;

  // Shows a message box with the buttons, icon and default button of `style`.
  virtual MsgBoxAnswer MsgBox(QWidget* owner, const QString& prompt, MsgBoxStyle style,
                              const QString& title) = 0;
  // The chosen file, or nothing when the dialog was cancelled.
  virtual std::optional<FileDialogResult> ShowOpen(QWidget* owner,
                                                   const FileDialogRequest& request) = 0;
  virtual std::optional<FileDialogResult> ShowSave(QWidget* owner,
                                                   const FileDialogRequest& request) = 0;
  // Whatever the open or save dialog kept of the folders the last one went through (where the
  // next one starts, the toolkit's stored history) goes back to what it was before it: that
  // dialog was about a file whose folder the user keeps out of every list.
  virtual void ForgetFileDialogVisit() = 0;
  // Starts from `choice`; true and the user's values on OK, false on cancel.
  virtual bool ShowFont(QWidget* owner, FontChoice& choice) = 0;
  virtual void ShowAbout(QWidget* owner, const QString& appName, const QString& otherText) = 0;
  // The hourglass pointer for the whole program, on or off.
  virtual void SetBusy(bool busy) = 0;
};

// Shows the busy pointer for the life of the object.
class BusyPointer {
 public:
  explicit BusyPointer(Platform& platform) : platform_(platform) { platform_.SetBusy(true); }
  ~BusyPointer() { platform_.SetBusy(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  Platform& platform_;
};

}  // namespace kestrove

Q_DECLARE_OPERATORS_FOR_FLAGS(kestrove::FileDialogFlags)
