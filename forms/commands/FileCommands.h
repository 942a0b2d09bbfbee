#pragma once
#include <functional>
#include <QString>
#include <optional>
#include <vector>

#include "core/EditorState.h"
#include "core/FileSystem.h"
#include "core/SaveAsName.h"
#include "core/Secret.h"
#include "forms/commands/AgeFiles.h"
#include "forms/commands/DiskChanges.h"
#include "forms/commands/JobOwner.h"
#include "forms/commands/PasswordAsker.h"
#include "lang/LangText.h"
#include "platform/Platform.h"
#include "textview/model/TextLoader.h"

class QWidget;

namespace kestrove {

class TextView;

// The document steps of the File menu: read a file into the document, write the document, ask
// about unsaved changes, start a new document, and the Open and Save As dialogs. They work on
// the one EditorState (its document and its text view) and talk to the user only through
// Platform and the PasswordAsker, with `dialogOwner` as the owner of every message box and
// dialog. The window that runs them puts its caption and menus right afterwards. Opening,
// reading in pieces, decrypting and saving are long jobs of `jobs`, the window's.
class FileCommands {
 public:
  FileCommands(EditorState& state, Platform& platform, PasswordAsker& asker,
               QWidget* dialogOwner, JobOwner& jobs);

  // Asked before every save, the one from the unsaved-changes prompt included: false stops the
  // save (a locked document must be unlocked first). None: every save may go ahead.
  std::function<bool()> mayWrite;
  // Whether the folders of encrypted files may be remembered (as File > Recent may list them).
  // When not, an Open or Save As dialog shown while an encrypted document is open, or that chose
  // an encrypted file, leaves nothing of where it went (Platform::ForgetFileDialogVisit).
  // None: they are remembered.
  std::function<bool()> remembersEncryptedFolders;

  // The one way a file becomes the document, for Open, a drop and the command line.
  // The policy: the file is read first, and a read that fails is reported and changes nothing
  // (text, name, passwords and the changed mark stay as they were), so the next Save cannot
  // write the old text over the file that failed. A read that succeeds, in this order: the
  // bytes as read, shown in the text view when there is one; then the document is that file
  // (no longer untitled, not changed, not saved yet, no passwords: the command line gives its
  // own afterwards). Asking about unsaved changes comes before and is the caller's.
  // An age file (known by its first bytes, whatever its name) is decrypted before anything of
  // it is shown: with `password` (the command line's) when given, else the password is asked
  // for at once; Cancel, or a file that is damaged, changes nothing either. Its text is then
  // shown, and the document is that file with that password, in its form (binary or armored).
  // True when the file was loaded.
  // A plain file larger than its first piece shows that piece at once and is read on in the
  // background (Loading()), the view read-only meanwhile: the document is already that file,
  // but it is not saved until the whole file is in. A read that fails on the way is reported
  // and, like Cancel, leaves an empty untitled document: nothing half read can be saved over
  // the file. Encrypted files are read whole first (they are decrypted whole), and so is any
  // file given a password (the command line decrypts what the view shows with it).
  bool LoadFile(const QString& path, const Secret& password = {});

  // A file is still being read into the view.
  bool Loading() const { return loader_.Running(); }
  // Stops the reading: an empty untitled document.
  void CancelLoading() { loader_.Cancel(); }
  // Told as the file comes in (bytes in the text, the file's size), and once when the reading
  // has ended however it ended (the view is editable again).
  std::function<void(std::int64_t loaded, std::int64_t total)> onLoadProgress;
  std::function<void()> onLoadEnded;

  // Writes the document; Save As (`asNew`) or an untitled document asks for a path first.
  // An age document saved in place stays age, in its form; otherwise the name decides, and a
  // ".age" name makes an age file. An age file is written with the document's password, or
  // with a new one asked for (typed twice): never with none, and Cancel cancels the save.
  // True only when the file now holds the text. On any failure the message has been shown and
  // the document is exactly as it was: still changed, same path, title and passwords, and the
  // file on disk untouched.
  bool SaveFile(bool asNew);
  // A text (or an age file) of at least this many bytes is written on a worker thread with the
  // view read-only, and a save that takes longer than half a second shows its progress with a
  // Cancel button. A smaller one takes a moment on the interface thread: keys typed meanwhile
  // wait for it instead of being dropped. Tests lower it.
  std::size_t writeInBackgroundFrom = std::size_t(16) << 20;

  // The one way the text shown is decrypted on screen, for the command line's password, the
  // password dialog's and a reload: the view's text, the file's bytes as loaded, decrypted in
  // place with `password`, which becomes the document's decryption password. False, nothing
  // changed, when the document no longer shows the file as loaded (Document::CanDecryptShownText).
  bool DecryptShownText(const Secret& password);
  // Edit > Password...: a new encryption password is all that is taken when one was typed (the
  // text shown stays as it is, to be saved with it); else a decryption password typed decrypts
  // the text shown. Empty boxes change nothing.
  void SetChosenPasswords(const PasswordChoice& chosen);

  // Whether the text differs from the file (or, untitled, was typed): the view's word, which
  // its undo clean point decides.
  bool TextChanged() const;

  // Whether the current document may be replaced or abandoned: asks about unsaved changes.
  // False (stop) when the user cancelled, and also when a save was chosen but did not complete.
  bool QuerySave();

  // File > New after QuerySave: an empty text view and an untitled document in the encoding
  // chosen for new documents.
  void NewDocument();
  TextEncoding NewDocumentEncoding() const { return newDocumentEncoding_; }
  void SetNewDocumentEncoding(TextEncoding encoding) { newDocumentEncoding_ = encoding; }

  // The Open dialog; the chosen path, or nothing when it was cancelled.
  std::optional<QString> AskOpenPath();
  // The Save As dialog: the file to write and its format, from the name typed and the type
  // chosen (ResolveSaveAs); nothing when it was cancelled, or when the type's extension named
  // another file that exists and the user would not have it replaced.
  std::optional<SaveAsTarget> AskSaveAsPath();

  // Age files' password dialog, messages and scrypt (tests lower its work factor).
  AgeFiles& Age() { return age_; }

  // On returning to the window: when another program has changed the document's file and the
  // text has no changes of its own, offers to read the file again (once for each change; a
  // changed text is not lost this way: its save asks before it overwrites). True when it was
  // read again.
  bool OfferReloadIfChangedOnDisk();

 private:
  // What a failing step of SaveFile does: the message for its error number; true when the save
  // goes on (a missing file, or an error the procedure passes over after telling).
  bool ReportSaveError(const FileError& error);
  // Writes the text to `path` in `format` (`encoded`: an age file's bytes, already encrypted;
  // an ".encr" file's are put there); kCancelled when the user stopped the save in time.
  FileError WriteText(const QString& path, FileFormat format, const Secret& password,
                      Bytes& encoded);
  void ShowSaveError(const FileError& error);
  // The read-only loop on `path`; false when the user cancelled or the test failed fatally.
  bool WaitUntilWritable(const QString& path);
  // Asks before the text is written to `path` without encryption although the name or a
  // password promised it: the path, then the two rows of the string table. True on Yes.
  bool ConfirmPlainSave(const QString& path, TextRow statementRow, TextRow questionRow);
  // Whether the file at `path` is written at all and with what password; false when the user
  // said no to writing it in the clear.
  bool ChooseSavePassword(const QString& path, FileFormat format, Secret& password);
  // The file types Save As offers, in the order of its list.
  std::vector<FileFormat> SaveAsTypes() const;
  bool DocumentEncrypted() const;
  // After an Open or Save As dialog: forgets where it went when it was about an encrypted file
  // and such folders are not to be remembered.
  void AfterFileDialog(bool aboutEncryptedFile);
  // Asks before Save As replaces `path`, a file the dialog did not ask about. True on Yes.
  bool ConfirmReplace(const QString& path);
  // Saving as ".encr" an age document, whose password would then be had from the ".encr" file:
  // asks first, and offers a new password (typed twice) into `password`. False on Cancel.
  bool ChooseEncrPasswordOverAge(const QString& path, Secret& password);
  // What a save to `path` writes: age for an age document saved in place, else the format
  // chosen in the Save As dialog, else what the name asks for.
  FileFormat SaveFormat(const QString& path, std::optional<FileFormat> chosen = {}) const;
  // LoadFile; `inPieces` false reads even a large plain file whole before it shows, for a
  // caller that decrypts the text as read.
  bool Load(const QString& path, const Secret& password, bool inPieces);
  bool LoadAgeFile(const QString& path, const Bytes& file, const Secret& password);
  // Shows `first`, the start of the plain file open at `fd`, and reads the rest in the
  // background.
  bool LoadInPieces(const QString& path, FileHandle&& fd, const struct stat& st,
                    const Bytes& first, TextView& view);
  void OnLoadEnded(TextLoader::End end, const FileError& error);
  // What a load stopped before its end leaves: an empty untitled document.
  void AbandonLoad();
  // Before the document's own file is written: when another program has changed it since, asks
  // whether to overwrite it. False when the user said no.
  bool MayOverwriteChangedFile(const QString& path);
  // Reads the document's file again, decrypted with the passwords it has.
  bool ReloadFromDisk();
  MsgBoxAnswer AskAboutDiskChange(TextRow question, MsgBoxStyle style);
  QString Title() const;
  QString Row(TextRow row) const;
  QString DialogFolder() const;

  EditorState& state_;
  Document& document_;
  Platform& platform_;
  PasswordAsker& asker_;
  QWidget* dialogOwner_;
  JobOwner& jobs_;
  AgeFiles age_;
  DiskChanges disk_;
  TextEncoding newDocumentEncoding_ = TextEncoding::Windows1253;
  TextLoader loader_;
  QString loadingPath_;  // the file the loader reads, for its error message
  JobOwner::Scope loadJob_;  // while the loader reads
};

}  // namespace kestrove
