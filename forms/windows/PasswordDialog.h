#pragma once
#include <QDialog>

#include "core/EditorState.h"
#include "core/Secret.h"
#include "forms/commands/PasswordAsker.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrove {

// What the password dialog is opened for.
enum class PasswordPurpose {
  // Edit > Password... for a plain or ".encr" document: both of its passwords.
  kEdit,
  // Edit > Password... for an age document. It was decrypted when it was opened, so the
  // decryption box is locked; a new encryption password is typed twice.
  kEditAge,
  // An age file being opened: its password, asked before anything of the file is shown. The
  // caller decrypts with TypedPassword(); the document is not touched.
  kOpenAge,
  // A save as age with no password: a new one, typed twice, for the caller to save with
  // (TypedPassword()); the document is not touched.
  kNewAge,
  // A save as ".encr" that should not reuse the document's password: a new one, typed twice, as
  // for kNewAge.
  kNewEncr,
};

// The password dialog: the decryption password, which decrypts a freshly opened ".encr" file on
// the spot, and the encryption password, which the next save of an ".encr" file uses. No box
// ever shows a password the document has, nor one that was refused: the boxes open empty, and a
// box left empty keeps the document's password as it is (it says "(unchanged)"). It also
// explains the command-line password and the risk of a shortcut that carries one. Modal, loaded
// afresh at every opening; it changes no document: the caller takes what was typed (Chosen(),
// TypedPassword()). Only the hide choice lasts, written into the EditorState. For age files it asks
// for one password instead (PasswordPurpose): OK stays off while the box is empty, so no age
// file is opened or written with an empty password, and a new age password must be typed a
// second time into a confirmation box, which is there only then.
//
// Controls carry their names as object names (txtDPassword, txtCPassword, cmdOK, ...).
class PasswordDialog : public QDialog {
  Q_OBJECT
 public:
  PasswordDialog(EditorState& state, QWidget* owner,
                 PasswordPurpose purpose = PasswordPurpose::kEdit);

  // The window's outer height, frame and caption included, in twips, as the language sets it.
  int OuterHeightTwips() const { return outerHeightTwips_; }

  // kOpenAge: the dialog comes back after a wrong password with an empty box to type into.
  void OfferAgain();
  // kOpenAge, kNewAge and kNewEncr, after OK: the password typed, in the bytes its format holds
  // passwords in (PasswordText): UTF-8 for age, the code page for ".encr".
  const Secret& TypedPassword() const { return typed_; }
  // kEdit and kEditAge, after OK: the passwords typed, in the bytes their format holds them in.
  // The encryption
  // password when one was typed, else the decryption password when its box was open and typed
  // into; empty ones keep the document's.
  const PasswordChoice& Chosen() const { return chosen_; }

 protected:
  void showEvent(QShowEvent* event) override;
  // OK, Cancel, Esc and the close box all end here: the boxes' passwords are wiped.
  void done(int result) override;

 private:
  void CreateControls();
  void Load();
  void ApplyHideChoice();
  void LayOutForLanguage();
  void OnOK();
  // kOpenAge and kNewAge: OK with the password in the box that matters.
  void OnAgeOK();
  // A new age password matches its confirmation; if not, says so beside the confirmation box.
  bool ConfirmationMatches();
  // A new password holds only characters its format can hold (an ".encr" password, only those
  // of the code page); if not, says so beside its box.
  bool FitsItsFormat();
  // The format the passwords typed here are for.
  FileFormat PasswordFormat() const;
  void EnableOK();
  // Every purpose but kEdit asks for one password (to open with, or to write with).
  bool AsksOnePassword() const { return purpose_ != PasswordPurpose::kEdit; }
  bool AsksNewPassword() const {
    return purpose_ == PasswordPurpose::kNewAge || purpose_ == PasswordPurpose::kNewEncr;
  }
  bool ConfirmationShown() const {
    return purpose_ == PasswordPurpose::kEditAge || AsksNewPassword();
  }
  // Twips by which everything from the buttons down moves to make room for the confirmation.
  double ConfirmationShift() const;
  // `box`'s text in the bytes of PasswordFormat(), the temporary text wiped.
  Bytes BoxBytes(const QLineEdit& box) const;
  bool DecryptionLocked() const;
  // Read-only, on the button-face colour.
  static void LockBox(QLineEdit& box);
  void CentreOnOwner();

  EditorState& state_;
  const PasswordPurpose purpose_;
  Secret typed_;
  PasswordChoice chosen_;
  int outerHeightTwips_ = 0;

  QLabel* imgLockKeys_ = nullptr;
  QLabel* lblNote1_ = nullptr;
  QLabel* lblNote2_ = nullptr;
  QCheckBox* chkHide_ = nullptr;
  QGroupBox* fraDecrPass_ = nullptr;
  QLineEdit* txtDPassword_ = nullptr;
  QGroupBox* fraEncrPass_ = nullptr;
  QLineEdit* txtEPassword_ = nullptr;
  QGroupBox* fraConfirmPass_ = nullptr;
  QLineEdit* txtCPassword_ = nullptr;
  QPushButton* cmdOK_ = nullptr;
  QPushButton* cmdCancel_ = nullptr;
  QFrame* lnDark_ = nullptr;
  QFrame* lnLight_ = nullptr;
  QLabel* imgLockInfo_ = nullptr;
  QLabel* lblPassInfo_ = nullptr;
  QLabel* lblPassInfoExample_ = nullptr;
  QLabel* lblPassInfoExampleBold_ = nullptr;
  QLabel* lblPassWarn_ = nullptr;
  QLabel* imgLockWarning_ = nullptr;
};

}  // namespace kestrove
