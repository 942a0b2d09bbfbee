#include "forms/commands/FileCommands.h"

#include <QFileInfo>

#include "core/FileAttributes.h"
#include "core/FileFormat.h"
#include "core/FileText.h"
#include "core/Paths.h"
#include "core/SafeWrite.h"
#include "forms/commands/DocumentWindow.h"
#include "forms/commands/ReadErrorMessage.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"

namespace kestrove {

namespace {

// Message texts and titles that are the same in every language.
const QString kProgramTitle = QStringLiteral("Kestrove");
const QString kPromptTitle = QStringLiteral("Sorrelwick");
const QString kNothingToSave = QStringLiteral("Nothing to save.");
const QString kFailedToSave = QStringLiteral("Failed to save the file");
const QString kSaveErrorTitle = QStringLiteral("Save error");
const QString kErrorNumberPrefix = QStringLiteral("Error #");
const QString kSaveProcedureTitle = QStringLiteral("SaveFile Procedure");

// Classic file-dialog flags.
constexpr int kOverwritePrompt = 2;
constexpr int kHideReadOnly = 4;
constexpr int kPathMustExist = 2048;
constexpr int kFileMustExist = 4096;
constexpr int kSaveAsFlags = kOverwritePrompt | kPathMustExist;                 // 2050
constexpr int kOpenFlags = kFileMustExist | kPathMustExist | kHideReadOnly;     // 6148

constexpr int kReadOnlyStyle =
    MsgBoxStyle::kRetryCancel | MsgBoxStyle::kCritical | MsgBoxStyle::kDefaultButton2;  // 277
constexpr int kSaveChangesStyle = MsgBoxStyle::kYesNoCancel | MsgBoxStyle::kExclamation;  // 51
// No is the default: a hasty Enter must not write a secret in the clear.
constexpr int kUnencryptedStyle =
    MsgBoxStyle::kYesNo | MsgBoxStyle::kExclamation | MsgBoxStyle::kDefaultButton2;  // 308


}  // namespace

FileCommands::FileCommands(EditorState& state, Platform& platform, DocumentWindow& window)
    : state_(state), platform_(platform), window_(window) {}

QString FileCommands::Row(TextRow row) const { return LangText(row, state_.Language); }

// Open and Save As start beside the current file; an untitled document leaves the choice to the
// dialog (the folder last used).
QString FileCommands::DialogFolder() const {
  return state_.FilePath.isEmpty() ? QString() : QFileInfo(state_.FilePath).absolutePath();
}

bool FileCommands::AskSaveAsPath() {
  FileDialogRequest request;
  request.fileName.clear();
  request.title = Row(TextRow::kSaveFileAsTitle);
  request.folder = DialogFolder();
  if (!state_.EncrPass.empty() || !state_.DecrPass.empty()) {
    request.filter = Row(TextRow::kTextFilesFilter) + QStringLiteral("|*.txt|") + Row(TextRow::kEncryptedFilesFilter) + QStringLiteral("|*.encr");
    request.filterIndex = 2;
  } else {
    request.filter = Row(TextRow::kTextFilesFilter) + QStringLiteral("|*.txt");
    request.filterIndex = 1;
  }
  request.flags = kSaveAsFlags;
  const std::optional<FileDialogResult> chosen = platform_.ShowSave(window_.DialogOwner(), request);
  if (!chosen) return false;
  state_.FilePath = chosen->fileName;
  return true;
}

bool FileCommands::SaveFile(bool asNew) {
  // Only an untitled document has nothing to save when empty: a file the user emptied is
  // written as an empty file, or the prompt on closing could never be answered with Yes.
  if (!state_.ActiveText || (state_.ActiveText->IsEmpty() && IsUntitled())) {
    platform_.MsgBox(window_.DialogOwner(), kNothingToSave, MsgBoxStyle::kInformation,
                     state_.DocTitle);
    return false;
  }

  // A save that does not complete leaves the document as it found it, so that a later Save
  // goes where the caption says and with the passwords the user set.
  const QString previousPath = state_.FilePath;
  const Secret previousEncrPass = state_.EncrPass;
  const auto keepDocument = [&] {
    state_.FilePath = previousPath;
    state_.EncrPass = previousEncrPass;
    return false;
  };

  if ((asNew || IsUntitled()) && !AskSaveAsPath()) return false;

  FileAttributes attrs = 0;
  FileError attrError = GetFileAttributes(state_.FilePath, attrs);
  if (attrError.number != ErrorNumber::kFileNotFound) {
    if (attrError.failed() && !ReportSaveError(attrError)) return keepDocument();
    if (!WaitUntilWritable()) return keepDocument();
    attrError = GetFileAttributes(state_.FilePath, attrs);
    if (attrError.failed() && !ReportSaveError(attrError)) return keepDocument();
  }
  const bool existed = !attrError.failed();

  // A file is written in the clear only after the user said so. An empty text reveals nothing
  // either way and is not asked about.
  const bool encrypted = FormatOfPath(state_.FilePath) == FileFormat::kEncr;
  const bool hasText = !state_.ActiveText->IsEmpty();
  const bool hasPassword = !state_.EncrPass.empty() || !state_.DecrPass.empty();
  if (!encrypted && hasPassword && hasText &&
      !ConfirmPlainSave(TextRow::kPasswordButPlainName, TextRow::kSavePlainForgetPasswordQuestion))
    return keepDocument();
  if (!encrypted)
    state_.EncrPass.Clear();
  else if (state_.EncrPass.empty())
    state_.EncrPass = state_.DecrPass;
  if (encrypted && state_.EncrPass.empty() && hasText &&
      !ConfirmPlainSave(TextRow::kNoEncryptionPassword, TextRow::kSaveUnencryptedQuestion))
    return keepDocument();

  if (existed) {
    const FileError e = SetFileAttributesNormal(state_.FilePath);
    if (e.failed() && !ReportSaveError(e)) return keepDocument();
  }

  // The old file stays as it is until the new bytes are complete on disk (WriteFileSafely).
  FileError writeError;
  {
    BusyPointer busy(platform_);
    EncryptText(state_);
    writeError = WriteFileSafely(state_.FilePath, state_.EncrText);
  }
  if (writeError.failed()) {
    if (existed) SetFileAttributes(state_.FilePath, attrs);
    ShowSaveError(writeError);
    return keepDocument();
  }

  // The new file already carries the old mode; this only undoes what "normal" added.
  FileAttributes now = 0;
  if (existed && !GetFileAttributes(state_.FilePath, now).failed() && now != attrs) {
    if (const FileError e = SetFileAttributes(state_.FilePath, attrs); e.failed()) {
      // The text is on disk; the mode is the one thing that could not be put back.
      platform_.MsgBox(window_.DialogOwner(),
                       kErrorNumberPrefix + QString::number(e.number) + u'\n' + e.description,
                       MsgBoxStyle::kCritical, kSaveProcedureTitle);
    }
  }

  state_.Changed = false;
  // A file saved in the clear keeps no password: the next save of it must not ask again.
  if (!encrypted) state_.DecrPass.Clear();
  state_.RawText = state_.EncrText;
  state_.Untitled = false;
  state_.DocTitle = GetFileName(state_.FilePath);
  window_.SetCaption();
  state_.Saved = true;
  return true;
}

bool FileCommands::WaitUntilWritable() {
  for (;;) {
    FileAttributes attrs = 0;
    const FileError error = GetFileAttributes(state_.FilePath, attrs);
    bool readOnly = false;
    if (!error.failed()) {
      readOnly = IsReadOnly(attrs);
    } else if (error.number == ErrorNumber::kFileNotFound) {
      return true;  // gone meanwhile: it is written as a new file
    } else {
      if (!ReportSaveError(error)) return false;
      readOnly = true;  // a test that fails counts as read-only
    }
    if (!readOnly) return true;
    const int answer = platform_.MsgBox(window_.DialogOwner(),
                                        state_.FilePath + QStringLiteral("\n\n") + Row(TextRow::kReadOnlyFile),
                                        kReadOnlyStyle, kProgramTitle);
    if (answer != MsgBoxAnswer::kRetry) return false;
  }
}

bool FileCommands::ConfirmPlainSave(TextRow statementRow, TextRow questionRow) {
  const QString prompt = state_.FilePath + QStringLiteral("\n\n") + Row(statementRow) +
                         QStringLiteral("\n\n") + Row(questionRow);
  return platform_.MsgBox(window_.DialogOwner(), prompt, kUnencryptedStyle, kProgramTitle) ==
         MsgBoxAnswer::kYes;
}

bool FileCommands::ReportSaveError(const FileError& error) {
  if (error.number == ErrorNumber::kFileNotFound) return true;
  ShowSaveError(error);
  return error.number != ErrorNumber::kPathFileAccess;
}

void FileCommands::ShowSaveError(const FileError& error) {
  if (error.number == ErrorNumber::kPathFileAccess) {
    // The reason on a line of its own, as the numbered message gives it.
    platform_.MsgBox(window_.DialogOwner(), kFailedToSave + u'\n' + error.description,
                     MsgBoxStyle::kCritical, kSaveErrorTitle);
    return;
  }
  platform_.MsgBox(window_.DialogOwner(),
                   kErrorNumberPrefix + QString::number(error.number) + u'\n' + error.description,
                   MsgBoxStyle::kCritical, kSaveProcedureTitle);
}

bool FileCommands::IsUntitled() const { return state_.Untitled; }

bool FileCommands::QuerySave() {
  if (IsUntitled() && (!state_.ActiveText || state_.ActiveText->IsEmpty()))
    return true;
  if (!state_.Changed) return true;
  const QString prompt =
      Row(TextRow::kSaveChangesBefore) + state_.DocTitle + Row(TextRow::kSaveChangesAfter) + QStringLiteral("\r\r") + Row(TextRow::kSaveChangesQuestion);
  switch (platform_.MsgBox(window_.DialogOwner(), prompt, kSaveChangesStyle, kPromptTitle)) {
    case MsgBoxAnswer::kNo: return true;
    // Going on is only safe when the text really reached the disk.
    case MsgBoxAnswer::kYes: return SaveFile(false);
    default: return false;
  }
}

void FileCommands::FileNew() {
  if (!QuerySave()) return;
  window_.ClearTextArea();
  state_.Changed = false;
  state_.Untitled = true;
  state_.DocTitle = Row(TextRow::kUntitled);
  window_.SetCaption();
  state_.DecrPass.Clear();
  state_.EncrPass.Clear();
  state_.RawText.clear();
  window_.DisableSaveAndPasswordItems();
  state_.Saved = false;
  state_.FilePath.clear();
  state_.FindWhat.clear();
}

void FileCommands::FileOpen() {
  if (!QuerySave()) return;
  FileDialogRequest request;
  request.fileName.clear();
  request.title = Row(TextRow::kOpenFileTitle);
  request.folder = DialogFolder();
  request.flags = kOpenFlags;
  request.filter = Row(TextRow::kTextFilesFilter) + QStringLiteral("|*.txt|") + Row(TextRow::kEncryptedFilesFilter) + QStringLiteral("|*.encr");
  request.filterIndex = 2;
  const std::optional<FileDialogResult> chosen = platform_.ShowOpen(window_.DialogOwner(), request);
  if (!chosen) return;
  // A file opened from the menu starts a new search; a dropped one keeps it.
  if (LoadFile(chosen->fileName)) state_.FindWhat.clear();
}

bool FileCommands::LoadFile(const QString& path) {
  // Read first: a file that cannot be read must not leave the previous text under the new
  // name, where the next Save would write it over that file.
  Bytes raw;
  if (const FileError error = ReadWholeFile(path, raw); error.failed()) {
    ShowReadError(platform_, window_.DialogOwner(), path, error);
    return false;
  }
  state_.FilePath = path;
  state_.Untitled = false;
  state_.RawText = std::move(raw);
  state_.SetCurText(state_.RawText);
  if (state_.ActiveText) state_.ActiveText->SetText(state_.RawText);
  state_.Changed = false;
  state_.Saved = false;
  state_.DecrPass.Clear();
  state_.EncrPass.Clear();
  state_.DocTitle = GetFileName(path);
  window_.SetCaption();
  return true;
}

void FileCommands::FileExit() { window_.CloseWindow(); }

bool FileCommands::CloseRequest() {
  const bool ok = QuerySave();
  state_.Closing = ok;
  if (!ok) return false;
  window_.HideWindow();
  window_.WritePreferences();
  return true;
}

}  // namespace kestrove
