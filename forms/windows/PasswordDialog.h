#pragma once
#include <QDialog>

#include "core/EditorState.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrove {

// The password dialog: the decryption password, which decrypts a freshly opened ".encr" file on
// the spot, and the encryption password, which the next save of an ".encr" file uses. It also
// explains the command-line password and the risk of a shortcut that carries one. Modal, loaded
// afresh at every opening; what lasts is written into the EditorState.
//
// Controls carry their names as object names (txtDPassword, cmdOK, ...).
class PasswordDialog : public QDialog {
  Q_OBJECT
 public:
  PasswordDialog(EditorState& state, QWidget* owner);

  // The window's outer height, frame and caption included, in twips, as the language sets it.
  int OuterHeightTwips() const { return outerHeightTwips_; }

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
  // Both boxes still hold the passwords the dialog was opened with.
  bool BoxesUnchanged() const;
  void ShowDecryptedText();
  bool DecryptionLocked() const;
  void CentreOnOwner();

  EditorState& state_;
  int outerHeightTwips_ = 0;

  QLabel* imgLockKeys_ = nullptr;
  QLabel* lblNote1_ = nullptr;
  QLabel* lblNote2_ = nullptr;
  QCheckBox* chkHide_ = nullptr;
  QGroupBox* fraDecrPass_ = nullptr;
  QLineEdit* txtDPassword_ = nullptr;
  QGroupBox* fraEncrPass_ = nullptr;
  QLineEdit* txtEPassword_ = nullptr;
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
