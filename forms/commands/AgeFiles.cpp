#include "forms/commands/AgeFiles.h"

#include "platform/MsgBoxStyle.h"

namespace kestrove {

namespace {

const QString kProgramTitle = QStringLiteral("Kestrove");

// The message for an age file that cannot be opened, whatever the password.
TextRow RefusalRow(AgeStatus status) {
  switch (status) {
    case AgeStatus::NotForPassword: return TextRow::kAgeFileNotForPassword;
    case AgeStatus::Unsupported: return TextRow::kAgeFileUnsupported;
    default: return TextRow::kDamagedAgeFile;
  }
}

// No is the default: a hasty Enter must not start minutes of work.
constexpr MsgBoxStyle kMuchMemoryStyle{MsgBoxButtons::kYesNo, MsgBoxIcon::kExclamation,
                                       MsgBoxDefault::kSecond};

// What a decryption works on. A cancelled one runs on alone after the caller has gone, so it
// owns its input; its result (and the password) are wiped when the last holder lets go.
struct DecryptWork {
  std::shared_ptr<const Bytes> file;
  Secret password;
  AgeDecryption result;
};

}  // namespace

AgeFiles::AgeFiles(EditorState& state, Platform& platform, PasswordAsker& asker)
    : state_(state), platform_(platform), asker_(asker), job_(platform) {}

std::optional<AgeFiles::Opened> AgeFiles::Open(QWidget* owner, const QString& path,
                                               std::string_view file, const Secret& given) {
  // A file no password can open is said so before a password is asked for.
  if (const AgeStatus kind = AgeFormat::Inspect(file); kind != AgeStatus::Ok) {
    ShowMessage(owner, path, RefusalRow(kind), MsgBoxIcon::kCritical);
    return std::nullopt;
  }
  if (!MayUseMuchMemory(owner, path, file)) return std::nullopt;
  // The file's bytes (not secret) are copied once, for a job that may outlive this call.
  const auto fileCopy = std::make_shared<const Bytes>(file);
  Secret password = given;
  bool wrong = false;
  const std::uint64_t interruptions = jobs_ ? jobs_->Interruptions() : 0;
  for (;;) {
    // The lock answered the last question for a user who went away: no new one is asked.
    if (jobs_ && jobs_->Interruptions() != interruptions) return std::nullopt;
    if (password.empty() || wrong) {
      std::optional<Secret> typed = asker_.PasswordToOpen(owner, wrong);
      if (!typed) return std::nullopt;
      password = *typed;
    }
    std::optional<AgeDecryption> result =
        Decrypt(owner, fileCopy, password);
    if (!result) return std::nullopt;
    AgeDecryption& decryption = *result;
    switch (decryption.status) {
      case AgeStatus::Ok: {
        Opened opened;
        std::swap(opened.text, decryption.plaintext);
        opened.password = password;
        opened.armored = decryption.armored;
        opened.workFactor = decryption.workFactor;
        return opened;
      }
      case AgeStatus::WrongPassword:
        ShowMessage(owner, path, TextRow::kWrongPassword, MsgBoxIcon::kExclamation);
        wrong = true;
        break;
      case AgeStatus::Damaged:
      case AgeStatus::Unsupported:
      case AgeStatus::NotForPassword:
        ShowMessage(owner, path, RefusalRow(decryption.status), MsgBoxIcon::kCritical);
        return std::nullopt;
    }
  }
}

bool AgeFiles::MayUseMuchMemory(QWidget* owner, const QString& path, std::string_view file) {
  // Above the limit the file is refused without scrypt: nothing to ask about.
  const int workFactor = AgeFormat::WorkFactorOf(file);
  if (workFactor < AgeFormat::kMuchMemoryWorkFactor || workFactor > AgeFormat::kMaxWorkFactor)
    return true;
  const QString prompt =
      path + QStringLiteral("\n\n") + LangText(TextRow::kAgeNeedsMuchMemory, state_.ui.language);
  return platform_.MsgBox(owner, prompt, kMuchMemoryStyle, kProgramTitle) == MsgBoxAnswer::kYes;
}

std::optional<AgeDecryption> AgeFiles::Decrypt(QWidget* owner, std::shared_ptr<const Bytes> file,
                                               const Secret& passwordUtf8) {
  auto work = std::make_shared<DecryptWork>();
  work->file = std::move(file);
  work->password = passwordUtf8;
  const JobEnd end = job_.RunCancellable(
      [work] { work->result = AgeFormat::Decrypt(*work->file, work->password); },
      state_.ActiveText, owner, LangText(TextRow::kDecrypting, state_.ui.language),
      LangText(TextRow::kCancel, state_.ui.language));
  if (end != JobEnd::kDone) return std::nullopt;
  return std::move(work->result);
}

std::optional<Secret> AgeFiles::AskNewPassword(QWidget* owner) {
  return asker_.NewPassword(owner, FileFormat::kAge);
}

bool AgeFiles::Encrypt(std::string_view text, const Secret& password, bool armored, Bytes& out) {
  if (password.empty()) return false;
  Bytes sealed;
  bool ok = false;
  ShowStatus(LangText(TextRow::kEncrypting, state_.ui.language));
  const JobEnd end = job_.RunWhileEditing(
      [&] { ok = AgeFormat::Encrypt(text, password, armored, sealed, workFactor_); });
  ShowStatus({});
  if (end != JobEnd::kDone) return false;
  if (ok) std::swap(out, sealed);
  return ok;
}

void AgeFiles::ShowStatus(const QString& text) {
  if (status_) status_(text);
}

void AgeFiles::ShowMessage(QWidget* owner, const QString& path, TextRow row, MsgBoxIcon icon) {
  platform_.MsgBox(owner, path + QStringLiteral("\n\n") + LangText(row, state_.ui.language),
                   {MsgBoxButtons::kOK, icon}, kProgramTitle);
}

}  // namespace kestrove
