/*
 * Asks for passwords through a modal PasswordDialog. Cancelling or leaving the field empty yields
 * no password.
 */
#include "forms/windows/DialogPasswordAsker.h"

#include "forms/windows/PasswordDialog.h"

namespace kestrove {

std::optional<Secret> DialogPasswordAsker::PasswordToOpen(QWidget* owner, bool again) {
  PasswordDialog dialog(state_, owner, PasswordPurpose::kOpenAge);
  // On a retry the dialog is told it is asking again.
  if (again) dialog.OfferAgain();
  if (dialog.exec() != QDialog::Accepted || dialog.TypedPassword().empty()) return std::nullopt;
  return dialog.TypedPassword();
}

std::optional<Secret> DialogPasswordAsker::NewPassword(QWidget* owner, FileFormat format) {
  const PasswordPurpose purpose =
      format == FileFormat::kAge ? PasswordPurpose::kNewAge : PasswordPurpose::kNewEncr;
  PasswordDialog dialog(state_, owner, purpose);
  if (dialog.exec() != QDialog::Accepted || dialog.TypedPassword().empty()) return std::nullopt;
  return dialog.TypedPassword();
}

}  // namespace kestrove
