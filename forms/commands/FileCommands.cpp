#include "forms/commands/FileCommands.h"

#include <QDir>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cerrno>
#include <vector>

#include "core/FileAttributes.h"
#include "core/FileFormat.h"
#include "core/JobProgress.h"
#include "core/PasswordText.h"
#include "core/Paths.h"
#include "core/SafeWrite.h"
#include "core/Utf8Text.h"
#include "core/WipingAllocator.h"
#include "forms/commands/ReadErrorMessage.h"
#include "forms/commands/RecentFiles.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "textview/widget/TextView.h"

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

constexpr FileDialogFlags kSaveAsFlags =
    FileDialogFlag::kOverwritePrompt | FileDialogFlag::kPathMustExist;
constexpr FileDialogFlags kOpenFlags = FileDialogFlag::kFileMustExist |
                                       FileDialogFlag::kPathMustExist |
                                       FileDialogFlag::kHideReadOnly;

constexpr MsgBoxStyle kErrorStyle{MsgBoxButtons::kOK, MsgBoxIcon::kCritical};
constexpr MsgBoxStyle kReadOnlyStyle{MsgBoxButtons::kRetryCancel, MsgBoxIcon::kCritical,
                                     MsgBoxDefault::kSecond};
constexpr MsgBoxStyle kSaveChangesStyle{MsgBoxButtons::kYesNoCancel, MsgBoxIcon::kExclamation};
// No is the default: a hasty Enter must not write a secret in the clear.
constexpr MsgBoxStyle kUnencryptedStyle{MsgBoxButtons::kYesNo, MsgBoxIcon::kExclamation,
                                        MsgBoxDefault::kSecond};
// Overwriting another program's changes is no to a hasty Enter as well; reading the file again
// loses nothing (the text has no changes of its own) and is the default.
constexpr MsgBoxStyle kOverwriteChangedStyle = kUnencryptedStyle;
constexpr MsgBoxStyle kReloadStyle{MsgBoxButtons::kYesNo, MsgBoxIcon::kQuestion};
// No is the default: a hasty Enter must not lose another file.
constexpr MsgBoxStyle kReplaceStyle = kUnencryptedStyle;
// Yes (a new password) is the default: the safe answer.
constexpr MsgBoxStyle kEncrOverAgeStyle{MsgBoxButtons::kYesNoCancel, MsgBoxIcon::kExclamation};


}  // namespace

FileCommands::FileCommands(EditorState& state, Platform& platform, PasswordAsker& asker,
                           QWidget* dialogOwner, JobOwner& jobs)
    : state_(state),
      document_(state.document),
      platform_(platform),
      asker_(asker),
      dialogOwner_(dialogOwner),
      jobs_(jobs),
      age_(state, platform, asker) {
  age_.ReportTo(jobs);
  loader_.onProgress = [this](std::int64_t loaded, std::int64_t total) {
    if (onLoadProgress) onLoadProgress(loaded, total);
  };
  loader_.onEnded = [this](TextLoader::End end, const FileError& error) {
    OnLoadEnded(end, error);
  };
}

QString FileCommands::Row(TextRow row) const { return LangText(row, state_.ui.language); }

QString FileCommands::Title() const { return document_.Title(Row(TextRow::kUntitled)); }

// Open and Save As start beside the current file; an untitled document leaves the choice to the
// dialog (the folder last used).
QString FileCommands::DialogFolder() const {
  // The name's bytes kept, a working folder's that are not UTF-8 too.
  const QString path = AbsolutePath(document_.Path());
  return path.isEmpty() ? QString() : path.left(std::max<qsizetype>(1, path.lastIndexOf(u'/')));
}

bool FileCommands::LoadFile(const QString& path, const Secret& password) {
  return Load(path, password, password.empty());
}

bool FileCommands::Load(const QString& path, const Secret& password, bool inPieces) {
  const JobOwner::Scope job = jobs_.Begin(LongJob::kOpen);
  // Read first: a file that cannot be read must not leave the previous text under the new
  // name, where the next Save would write it over that file. The first piece tells what the
  // file is; a plain one need not be read further before it shows.
  FileHandle fd;
  struct stat st {};
  Bytes raw;
  bool atEnd = false;
  FileError error = OpenForReading(path, fd, st);
  if (!error.failed()) error = ReadUpTo(fd.get(), raw, TextLoader::kFirstPiece, atEnd);
  const FileFormat format = error.failed() ? FileFormat::kPlain : FormatOfFile(path, raw);
  auto* view = dynamic_cast<TextView*>(state_.ActiveText);
  if (inPieces && !error.failed() && !atEnd && format == FileFormat::kPlain && view)
    return LoadInPieces(path, std::move(fd), st, raw, *view);
  if (!error.failed() && !atEnd) {
    // The spare room lets the view take the bytes over and type into them (GapBuffer::Adopt).
    raw.reserve(std::max(size_t(st.st_size), raw.size()) + 1 + kReadSpareCapacity);
    error = ReadUpTo(fd.get(), raw, SIZE_MAX, atEnd);
  }
  if (error.failed()) {
    ShowReadError(platform_, dialogOwner_, path, error);
    return false;
  }
  if (format == FileFormat::kAge) return LoadAgeFile(path, raw, password);
  const TextEncoding encoding = Utf8Text::Detect(raw);
  if (TextBox* text = state_.ActiveText) {
    // The file's bytes move into the view, which then holds the only copy: the password dialog
    // decrypts an ".encr" file from what the view shows.
    text->SetText(std::move(raw));
    text->SetModified(false);  // the text is the file's
  }
  document_.Load(path);
  document_.SetEncoding(encoding);
  disk_.Remember(path);
  return true;
}

bool FileCommands::LoadInPieces(const QString& path, FileHandle&& fd, const struct stat& st,
                                const Bytes& first, TextView& view) {
  // A load under way stops here (its storage is taken); it is the old document's end.
  view.SetText(first);
  view.SetModified(false);
  document_.Load(path);
  // Read as the first piece suggests until the whole file is in (the view is read-only till then).
  document_.SetEncoding(Utf8Text::DetectStart(first));
  // The file as opened: a change made while it is read shows as a change on disk.
  disk_.Remember(path, FileStamp::Of(st));
  loadingPath_ = path;
  view.SetReadOnly(true);
  loader_.Start(std::move(fd), first, std::int64_t(st.st_size), view.LoadTarget());
  loadJob_ = jobs_.Begin(LongJob::kLoad);
  if (onLoadProgress) onLoadProgress(view.TextLength(), std::int64_t(st.st_size));
  return true;
}

void FileCommands::OnLoadEnded(TextLoader::End end, const FileError& error) {
  if (TextBox* text = state_.ActiveText) text->SetReadOnly(false);
  loadJob_.End();
  switch (end) {
    case TextLoader::End::kDone:
      // A byte further on may be no UTF-8: the whole text decides.
      document_.SetEncoding(loader_.Encoding());
      break;
    case TextLoader::End::kFailed:
      AbandonLoad();
      ShowReadError(platform_, dialogOwner_, loadingPath_, error);
      break;
    case TextLoader::End::kCancelled: AbandonLoad(); break;
    case TextLoader::End::kInterrupted:
      // Whatever took the text over decides what it is; it is not the file's any more.
      document_.Reset();
      disk_.Forget();
      break;
  }
  if (onLoadEnded) onLoadEnded();
}

void FileCommands::AbandonLoad() {
  if (TextBox* text = state_.ActiveText) {
    text->SetText({});
    text->SetModified(false);
  }
  document_.Reset();
  disk_.Forget();
}

bool FileCommands::LoadAgeFile(const QString& path, const Bytes& file, const Secret& password) {
  std::optional<AgeFiles::Opened> opened = age_.Open(dialogOwner_, path, file, password);
  if (!opened) return false;
  const TextEncoding encoding = Utf8Text::Detect(opened->text);
  if (TextBox* text = state_.ActiveText) {
    // The decrypted bytes move into the view: no second copy to wipe.
    text->SetText(std::move(opened->text));
    text->SetModified(false);  // the text is the file's
  }
  // The file's bytes are not kept: the text is decrypted once, here, and the document's
  // passwords open nothing else.
  document_.LoadDecrypted(path, opened->armored, opened->password, opened->workFactor);
  document_.SetEncoding(encoding);
  disk_.Remember(path);
  return true;
}

FileFormat FileCommands::SaveFormat(const QString& path, std::optional<FileFormat> chosen) const {
  const bool inPlace = !document_.IsUntitled() && path == document_.Path();
  if (inPlace && document_.Format() == FileFormat::kAge) return FileFormat::kAge;
  return chosen.value_or(FormatOfPath(path));
}

bool FileCommands::SaveFile(bool asNew) {
  if (mayWrite && !mayWrite()) return false;
  // Only the start of the file is in the text: written, it would cut the file short.
  if (Loading()) return false;
  // From the first question to the file written: nothing seals or replaces the text meanwhile.
  const JobOwner::Scope job = jobs_.Begin(LongJob::kSave);
  TextBox* text = state_.ActiveText;
  // Only an untitled document has nothing to save when empty: a file the user emptied is
  // written as an empty file, or the prompt on closing could never be answered with Yes.
  if (!text || (text->IsEmpty() && document_.IsUntitled())) {
    platform_.MsgBox(dialogOwner_, kNothingToSave, {MsgBoxButtons::kOK, MsgBoxIcon::kInformation},
                     Title());
    return false;
  }

  // Nothing of the document changes before the file holds the text: a save that does not
  // complete leaves it where the caption says and with the passwords the user set.
  QString path = document_.Path();
  FileFormat format = SaveFormat(path);
  if (asNew || document_.IsUntitled()) {
    const std::optional<SaveAsTarget> chosen = AskSaveAsPath();
    if (!chosen) return false;
    path = chosen->path;
    format = SaveFormat(path, chosen->format);
  }
  if (!MayOverwriteChangedFile(path)) return false;

  FileAttributes attrs = 0;
  FileError attrError = GetFileAttributes(path, attrs);
  if (attrError.number != ErrorNumber::kFileNotFound) {
    if (attrError.failed() && !ReportSaveError(attrError)) return false;
    if (!WaitUntilWritable(path)) return false;
    attrError = GetFileAttributes(path, attrs);
    if (attrError.failed() && !ReportSaveError(attrError)) return false;
  }
  const bool existed = !attrError.failed();

  Secret password;
  if (!ChooseSavePassword(path, format, password)) return false;

  // The file gets the text as it is now. scrypt takes about a second: it runs before the file
  // is touched, on a worker thread, while typing goes on; it reads a copy of the text (wiped
  // when it goes), and what is typed meanwhile leaves the document changed since the save.
  const TextMark saved = text->Mark();
  Bytes encoded;
  if (format == FileFormat::kAge) {
    const WipedBytes snapshot(text->Contents());
    if (!age_.Encrypt(snapshot, password, document_.IsArmored(), encoded)) return false;
  }

  if (existed) {
    const FileError e = SetFileAttributesNormal(path);
    if (e.failed() && !ReportSaveError(e)) return false;
  }

  if (const FileError writeError = WriteText(path, format, password, encoded);
      writeError.failed()) {
    if (existed) SetFileAttributes(path, attrs);
    // Cancel in the progress window is the user's answer, not a failure to report.
    if (writeError.number != ErrorNumber::kCancelled) ShowSaveError(writeError);
    return false;
  }

  // The new file already carries the old mode; this only undoes what "normal" added.
  FileAttributes now = 0;
  if (existed && !GetFileAttributes(path, now).failed() && now != attrs) {
    if (const FileError e = SetFileAttributes(path, attrs); e.failed()) {
      // The text is on disk; the mode is the one thing that could not be put back.
      platform_.MsgBox(dialogOwner_,
                       kErrorNumberPrefix + QString::number(e.number) + u'\n' + e.description,
                       kErrorStyle, kSaveProcedureTitle);
    }
  }

  // The bytes written are not kept: nothing decrypts from a saved file's text.
  document_.Saved(path, format, password);
  disk_.Remember(path);
  // Undoing back to the text written is no change from the file.
  text->MarkSaved(saved);
  return true;
}

// The old file stays as it is until the new bytes are complete on disk (WriteFileSafely).
// Text that the file holds as it is goes from the view to the disk without a copy.
FileError FileCommands::WriteText(const QString& path, FileFormat format, const Secret& password,
                                  Bytes& encoded) {
  TextBox* text = state_.ActiveText;
  const bool asIs = Document::HoldsTextAsIs(format, password);
  const bool encode = !asIs && format != FileFormat::kAge;
  // The view's bytes in one piece before another thread reads them; they stay where they are
  // while the view refuses edits.
  const std::string_view contents =
      format == FileFormat::kAge ? std::string_view() : text->Contents();
  FileError error;
  const auto write = [&](JobProgress* progress) {
    if (encode) encoded = Document::BytesToWrite(Bytes(contents), format, password);
    error = WriteFileSafely(path, asIs ? contents : std::string_view(encoded), progress);
  };
  if (std::max(contents.size(), encoded.size()) < writeInBackgroundFrom) {
    BusyPointer busy(platform_);
    write(nullptr);
    return error;
  }
  JobProgress progress;
  const JobEnd end = age_.Job().RunWithProgress([&] { write(&progress); }, progress, text,
                                                dialogOwner_, Row(TextRow::kSaving),
                                                Row(TextRow::kCancel));
  // Another job under way (a save is never started then): nothing was written.
  if (end == JobEnd::kRefused) error = FileErrorFromErrno(ECANCELED);
  return error;
}

// A file is written in the clear only after the user said so. An empty text reveals nothing
// either way and is not asked about.
bool FileCommands::ChooseSavePassword(const QString& path, FileFormat format, Secret& password) {
  // An age file always has a password: without one the user gives it, or the save stops.
  if (format == FileFormat::kAge) {
    // A code-page password always has a UTF-8 form.
    password = *PasswordText::Convert(document_.PasswordToWrite(format), document_.Format(), format);
    if (!password.empty()) return true;
    std::optional<Secret> typed = age_.AskNewPassword(dialogOwner_);
    if (!typed) return false;
    password = *typed;
    return true;
  }
  const bool encrypted = format != FileFormat::kPlain;
  const bool hasText = !state_.ActiveText->IsEmpty();
  if (!encrypted && document_.HasPassword() && hasText &&
      !ConfirmPlainSave(path, TextRow::kPasswordButPlainName,
                        TextRow::kSavePlainForgetPasswordQuestion))
    return false;
  password = document_.PasswordToWrite(format);
  if (format == FileFormat::kEncr && !password.empty() &&
      document_.Format() == FileFormat::kAge)
    return ChooseEncrPasswordOverAge(path, password);
  return !(encrypted && password.empty() && hasText &&
           !ConfirmPlainSave(path, TextRow::kNoEncryptionPassword,
                             TextRow::kSaveUnencryptedQuestion));
}

// The ".encr" cipher gives its password away to anyone who guesses a little of the text; the
// age file the same password protects would go with it. Yes: a new password for this file.
bool FileCommands::ChooseEncrPasswordOverAge(const QString& path, Secret& password) {
  // An age password the code page cannot hold cannot be kept: the new one is asked for at once.
  std::optional<Secret> kept =
      PasswordText::Convert(password, FileFormat::kAge, FileFormat::kEncr);
  if (kept) {
    const QString prompt = path + QStringLiteral("\n\n") + Row(TextRow::kEncrRevealsAgePassword) +
                           QStringLiteral("\n\n") + Row(TextRow::kNewEncrPasswordQuestion);
    switch (platform_.MsgBox(dialogOwner_, prompt, kEncrOverAgeStyle, kProgramTitle)) {
      case MsgBoxAnswer::kNo: password = *kept; return true;  // the user keeps the age password
      case MsgBoxAnswer::kYes: break;
      default: return false;
    }
  }
  std::optional<Secret> typed = asker_.NewPassword(dialogOwner_, FileFormat::kEncr);
  if (!typed) return false;
  password = *typed;
  return true;
}

bool FileCommands::WaitUntilWritable(const QString& path) {
  for (;;) {
    FileAttributes attrs = 0;
    const FileError error = GetFileAttributes(path, attrs);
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
    const MsgBoxAnswer answer =
        platform_.MsgBox(dialogOwner_, path + QStringLiteral("\n\n") + Row(TextRow::kReadOnlyFile),
                         kReadOnlyStyle, kProgramTitle);
    if (answer != MsgBoxAnswer::kRetry) return false;
  }
}

bool FileCommands::ConfirmPlainSave(const QString& path, TextRow statementRow,
                                    TextRow questionRow) {
  const QString prompt = path + QStringLiteral("\n\n") + Row(statementRow) +
                         QStringLiteral("\n\n") + Row(questionRow);
  return platform_.MsgBox(dialogOwner_, prompt, kUnencryptedStyle, kProgramTitle) ==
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
    platform_.MsgBox(dialogOwner_, kFailedToSave + u'\n' + error.description,
                     kErrorStyle, kSaveErrorTitle);
    return;
  }
  platform_.MsgBox(dialogOwner_,
                   kErrorNumberPrefix + QString::number(error.number) + u'\n' + error.description,
                   kErrorStyle, kSaveProcedureTitle);
}

bool FileCommands::QuerySave() {
  if (document_.IsUntitled() && (!state_.ActiveText || state_.ActiveText->IsEmpty()))
    return true;
  if (!TextChanged()) return true;
  const QString prompt = Row(TextRow::kSaveChangesBefore) + Title() +
                         Row(TextRow::kSaveChangesAfter) + QStringLiteral("\r\r") +
                         Row(TextRow::kSaveChangesQuestion);
  switch (platform_.MsgBox(dialogOwner_, prompt, kSaveChangesStyle, kPromptTitle)) {
    case MsgBoxAnswer::kNo: return true;
    // Going on is only safe when the text really reached the disk; typed on during the save,
    // the document is changed again and asked about again.
    case MsgBoxAnswer::kYes: return SaveFile(false) && QuerySave();
    default: return false;
  }
}

void FileCommands::NewDocument() {
  if (TextBox* text = state_.ActiveText) {
    text->SetText({});
    text->SetModified(false);
  }
  document_.Reset();
  document_.SetEncoding(newDocumentEncoding_);
  disk_.Forget();
}

bool FileCommands::MayOverwriteChangedFile(const QString& path) {
  if (document_.IsUntitled() || !disk_.ChangedOnDisk(path)) return true;
  return AskAboutDiskChange(TextRow::kOverwriteChangedFileQuestion, kOverwriteChangedStyle) ==
         MsgBoxAnswer::kYes;
}

bool FileCommands::OfferReloadIfChangedOnDisk() {
  if (document_.IsUntitled() || TextChanged() || !disk_.ChangedSinceLastTold())
    return false;
  if (AskAboutDiskChange(TextRow::kReloadChangedFileQuestion, kReloadStyle) != MsgBoxAnswer::kYes)
    return false;
  return ReloadFromDisk();
}

MsgBoxAnswer FileCommands::AskAboutDiskChange(TextRow question, MsgBoxStyle style) {
  const QString prompt = document_.Path() + QStringLiteral("\n\n") +
                         Row(TextRow::kFileChangedOnDisk) + QStringLiteral("\n\n") + Row(question);
  return platform_.MsgBox(dialogOwner_, prompt, style, kProgramTitle);
}

// The file as it is now, opened as the document was: an age file with its password (asked
// again if that no longer opens it), a file decrypted with a password decrypted with it again.
// The password for the next save stays where the file keeps its format.
bool FileCommands::ReloadFromDisk() {
  const QString path = document_.Path();
  const FileFormat format = document_.Format();
  const Secret decryption = document_.DecryptionPassword();
  const Secret encryption = document_.EncryptionPassword();
  const bool wasAge = format == FileFormat::kAge;
  // A text decrypted with the password is decrypted whole: it is read whole.
  if (!Load(path, wasAge ? decryption : Secret{}, decryption.empty())) return false;
  const bool isAge = document_.Format() == FileFormat::kAge;
  if (!wasAge && !isAge && !decryption.empty()) DecryptShownText(decryption);
  if (document_.Format() == format) document_.ChooseEncryptionPassword(encryption);
  return true;
}

bool FileCommands::DecryptShownText(const Secret& password) {
  TextBox* text = state_.ActiveText;
  if (!text || !document_.CanDecryptShownText(*text)) return false;
  const JobOwner::Scope job = jobs_.Begin(LongJob::kDecrypt);
  BusyPointer busy(platform_);
  return document_.DecryptShownText(*text, password);
}

void FileCommands::SetChosenPasswords(const PasswordChoice& chosen) {
  if (!chosen.encryption.empty())
    document_.ChooseEncryptionPassword(chosen.encryption);
  else if (!chosen.decryption.empty())
    DecryptShownText(chosen.decryption);
}

bool FileCommands::TextChanged() const {
  return state_.ActiveText && state_.ActiveText->IsModified();
}

std::optional<QString> FileCommands::AskOpenPath() {
  FileDialogRequest request;
  request.title = Row(TextRow::kOpenFileTitle);
  request.folder = DialogFolder();
  request.flags = kOpenFlags;
  const std::array<std::pair<TextRow, QString>, 4> types = {{
      {TextRow::kTextFilesFilter, QStringLiteral("*.txt")},
      {TextRow::kEncryptedFilesFilter, QStringLiteral("*.encr")},
      {TextRow::kAgeFilesFilter, QStringLiteral("*.age")},
      {TextRow::kAllFilesFilter, QStringLiteral("*")},
  }};
  QStringList filter;
  for (const auto& [row, pattern] : types) filter << Row(row) << pattern;
  request.filter = filter.join(u'|');
  // The type of the document open, as its name tells it: the files beside it like it show. A new
  // document starts on text files; a name no other type matches (notes.md), on all files.
  request.filterIndex = 1;
  if (!document_.IsUntitled()) {
    const QString name = GetFileName(document_.Path());
    const auto matches = [&name](const auto& type) {
      return QDir::match(type.second, name);
    };
    request.filterIndex =
        int(std::find_if(types.begin(), types.end(), matches) - types.begin()) + 1;
  }
  const bool wasEncrypted = DocumentEncrypted();
  const std::optional<FileDialogResult> chosen = platform_.ShowOpen(dialogOwner_, request);
  AfterFileDialog(wasEncrypted || (chosen && RecentFiles::IsEncryptedFile(chosen->fileName)));
  if (!chosen) return std::nullopt;
  return chosen->fileName;
}

bool FileCommands::DocumentEncrypted() const {
  return document_.Format() != FileFormat::kPlain || document_.HasPassword();
}

void FileCommands::AfterFileDialog(bool aboutEncryptedFile) {
  if (aboutEncryptedFile && remembersEncryptedFolders && !remembersEncryptedFolders())
    platform_.ForgetFileDialogVisit();
}

// ".encr" is offered only to a document with a password; age, which asks for one, always.
std::vector<FileFormat> FileCommands::SaveAsTypes() const {
  if (document_.HasPassword()) return {FileFormat::kPlain, FileFormat::kEncr, FileFormat::kAge};
  return {FileFormat::kPlain, FileFormat::kAge};
}

std::optional<SaveAsTarget> FileCommands::AskSaveAsPath() {
  const std::vector<FileFormat> types = SaveAsTypes();
  FileDialogRequest request;
  request.title = Row(TextRow::kSaveFileAsTitle);
  request.folder = DialogFolder();
  QStringList filter;
  for (FileFormat f : types) {
    const TextRow row = f == FileFormat::kEncr  ? TextRow::kEncryptedFilesFilter
                        : f == FileFormat::kAge ? TextRow::kAgeFilesFilter
                                                : TextRow::kTextFilesFilter;
    filter << Row(row) << QStringLiteral("*.") + ExtensionOf(f);
  }
  request.filter = filter.join(u'|');
  // The document's own format is offered first; a plain document with a password, ".encr".
  const FileFormat offered = document_.Format() == FileFormat::kAge ? FileFormat::kAge
                             : document_.HasPassword()              ? FileFormat::kEncr
                                                                    : FileFormat::kPlain;
  request.filterIndex = int(std::find(types.begin(), types.end(), offered) - types.begin()) + 1;
  request.flags = kSaveAsFlags;
  const bool wasEncrypted = DocumentEncrypted();
  const std::optional<FileDialogResult> chosen = platform_.ShowSave(dialogOwner_, request);
  if (!chosen) {
    AfterFileDialog(wasEncrypted);
    return std::nullopt;
  }
  const int index = chosen->filterIndex > 0 ? chosen->filterIndex : request.filterIndex;
  const FileFormat type = index <= int(types.size()) ? types[size_t(index - 1)] : FileFormat::kPlain;
  // Whatever is there (a file, a folder, a device) was picked as it is: its name stays.
  const bool exists = FileExists(chosen->fileName) || IsFolder(chosen->fileName);
  SaveAsTarget target = ResolveSaveAs(chosen->fileName, type, exists);
  AfterFileDialog(wasEncrypted || target.format != FileFormat::kPlain);
  // The dialog asked before replacing the file it was given, not one the type's extension names.
  if (target.path != chosen->fileName && FileExists(target.path) && !ConfirmReplace(target.path))
    return std::nullopt;
  return target;
}

bool FileCommands::ConfirmReplace(const QString& path) {
  const QString prompt = path + QStringLiteral("\n\n") + Row(TextRow::kReplaceExistingFileQuestion);
  return platform_.MsgBox(dialogOwner_, prompt, kReplaceStyle, kProgramTitle) ==
         MsgBoxAnswer::kYes;
}

}  // namespace kestrove
