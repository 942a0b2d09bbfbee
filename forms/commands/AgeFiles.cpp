#include "forms/commands/AgeFiles.h"

#include "forms/windows/PasswordDialog.h"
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

}  // namespace

AgeFiles::AgeFiles(EditorState& state, Platform& platform)
    : state_(state), platform_(platform), job_(platform) {}

std::optional<AgeFiles::Opened> AgeFiles::Open(QWidget* owner, const QString& path,
                                               std::string_view file, const Secret& given) {
  // A file no password can open is said so before a password is asked for.
  if (const AgeStatus kind = AgeFormat::Inspect(file); kind != AgeStatus::Ok) {
    ShowMessage(owner, path, RefusalRow(kind), MsgBoxStyle::kCritical);
    return std::nullopt;
  }
  Secret password = given;
  bool wrong = false;
  for (;;) {
    if (password.empty() || wrong) {
      PasswordDialog dialog(state_, owner, PasswordPurpose::kOpenAge);
      if (wrong) dialog.OfferAgain();  // empty: a refused password is not shown again
      if (dialog.exec() != QDialog::Accepted) return std::nullopt;
      password = dialog.TypedPassword();
    }
    AgeDecryption decryption;
    const Secret utf8 = AgeFormat::PasswordFromCodePage(password);
    if (!job_.Run([&] { decryption = AgeFormat::Decrypt(file, utf8); })) return std::nullopt;
    switch (decryption.status) {
      case AgeStatus::Ok: {
        Opened opened;
        std::swap(opened.text, decryption.plaintext);
        opened.password = password;
        opened.armored = decryption.armored;
        return opened;
      }
      case AgeStatus::WrongPassword:
        ShowMessage(owner, path, TextRow::kWrongPassword, MsgBoxStyle::kExclamation);
        wrong = true;
        break;
      case AgeStatus::Damaged:
      case AgeStatus::Unsupported:
      case AgeStatus::NotForPassword:
        ShowMessage(owner, path, RefusalRow(decryption.status), MsgBoxStyle::kCritical);
        return std::nullopt;
    }
  }
}

std::optional<Secret> AgeFiles::AskNewPassword(QWidget* owner) {
  PasswordDialog dialog(state_, owner, PasswordPurpose::kNewAge);
  if (dialog.exec() != QDialog::Accepted || dialog.TypedPassword().empty()) return std::nullopt;
  return dialog.TypedPassword();
}

bool AgeFiles::Encrypt(std::string_view text, const Secret& password, bool armored, Bytes& out) {
  if (password.empty()) return false;
  const Secret utf8 = AgeFormat::PasswordFromCodePage(password);
  Bytes sealed;
  bool ok = false;
  if (!job_.Run([&] { ok = AgeFormat::Encrypt(text, utf8, armored, sealed, workFactor_); }))
    return false;
  if (ok) std::swap(out, sealed);
  return ok;
}

void AgeFiles::ShowMessage(QWidget* owner, const QString& path, TextRow row, int icon) {
  platform_.MsgBox(owner, path + QStringLiteral("\n\n") + LangText(row, state_.Language),
                   icon | MsgBoxStyle::kOKOnly, kProgramTitle);
}

}  // namespace kestrove
