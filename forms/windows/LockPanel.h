#pragma once
#include <QWidget>

#include "core/FileFormat.h"
#include "core/Secret.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrove {

// What the text area shows while its document is locked: the file's name, "Locked", a password
// box and Unlock. Nothing of the text. Screen readers know it as a group named by the first two.
class LockPanel : public QWidget {
  Q_OBJECT
 public:
  explicit LockPanel(QWidget* parent = nullptr);

  void SetFileName(const QString& name);
  void ApplyLanguage(int language);
  // The typed password in the bytes a password of `format` is held in (PasswordText); the box
  // is emptied and its characters overwritten.
  Secret TakePassword(FileFormat format);
  QLineEdit* PasswordBox() const { return password_; }

 signals:
  // Unlock was pressed, or Enter in the password box.
  void unlockRequested();

 private:
  void NameForScreenReaders();

  QLabel* name_ = nullptr;
  QLabel* locked_ = nullptr;
  QLabel* passwordLabel_ = nullptr;
  QLineEdit* password_ = nullptr;
  QPushButton* unlock_ = nullptr;
};

}  // namespace kestrove
