#pragma once
#include <QString>

#include "core/EditorState.h"
#include "core/FileSystem.h"
#include "lang/LangText.h"
#include "platform/Platform.h"

namespace kestrove {

class DocumentWindow;

// The document procedures of the File menu: New, Open, Save, Save As, Exit, the prompt for
// unsaved changes and the main window's close request. They work on the one EditorState, talk
// to the user only through Platform, and reach the window through DocumentWindow.
class FileCommands {
 public:
  FileCommands(EditorState& state, Platform& platform, DocumentWindow& window);

  // Writes the document; Save As (`asNew`) or a document without a file asks for a path first.
  // True only when the file now holds the text. On any failure the message has been shown and
  // the document is exactly as it was: still changed, same path, title, caption and passwords,
  // and the file on disk untouched.
  bool SaveFile(bool asNew);
  // The Save As dialog: sets FilePath when a file was chosen; false when it was cancelled.
  bool AskSaveAsPath();
  // Whether the current document may be replaced or abandoned: asks about unsaved changes.
  // False (stop) when the user cancelled, and also when a save was chosen but did not complete.
  bool QuerySave();

  void FileNew();
  void FileOpen();
  void FileSave() { SaveFile(false); }
  void FileSaveAs() { SaveFile(true); }
  void FileExit();
  // The window's close request (Exit, the close box, the system): true when the window may go.
  bool CloseRequest();

  // The one way a file becomes the document, for Open, a drop and the command line.
  // The policy: the file is read first, and a read that fails is reported and changes nothing
  // (text, name, passwords and the changed mark stay as they were), so the next Save cannot
  // write the old text over the file that failed. A read that succeeds, in this order: the path
  // (no longer untitled), the bytes as read, shown in the text area when there is one, not
  // changed, not saved yet, no passwords (the command line gives its own afterwards), the title
  // (the file's name), the caption. Asking about unsaved changes comes before
  // and is the caller's. True when the file was loaded.
  bool LoadFile(const QString& path);

 private:
  // What a failing step of SaveFile does: the message for its error number; true when the save
  // goes on (a missing file, or an error the procedure passes over after telling).
  bool ReportSaveError(const FileError& error);
  void ShowSaveError(const FileError& error);
  // The read-only loop; false when the user cancelled or the test failed fatally.
  bool WaitUntilWritable();
  // Asks before the text is written without encryption although the name or a password promised
  // it: FilePath, then the two rows of the string table. True on Yes.
  bool ConfirmPlainSave(TextRow statementRow, TextRow questionRow);
  // A document that has no file of its own yet: its title is "Untitled".
  bool IsUntitled() const;
  QString Row(TextRow row) const;
  QString DialogFolder() const;

  EditorState& state_;
  Platform& platform_;
  DocumentWindow& window_;
};

}  // namespace kestrove
