/*
 * Builds the centred panel shown while a file is locked: the file name in bold, the locked state,
 * and a row holding the password box and an Unlock button. Both the click and Return in the box
 * emit unlockRequested. The accessible name combines name and state and is rebuilt whenever either
 * text is set. TakePassword turns the typed text into a Secret.
 */
#include "forms/windows/LockPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/PasswordText.h"
#include "forms/windows/AccessibleRole.h"
#include "lang/LangText.h"
#include "platform/SecretEdit.h"
#include "platform/UiFont.h"

namespace kestrove {

LockPanel::LockPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("lockPanel"));
  name_ = new QLabel(this);
  name_->setObjectName(QStringLiteral("lockFileName"));
  name_->setAlignment(Qt::AlignCenter);
  QFont bigger = name_->font();
  bigger.setBold(true);
  name_->setFont(bigger);
  locked_ = new QLabel(this);
  locked_->setObjectName(QStringLiteral("lockState"));
  locked_->setAlignment(Qt::AlignCenter);
  passwordLabel_ = new QLabel(this);
  password_ = new QLineEdit(this);
  password_->setObjectName(QStringLiteral("lockPassword"));
  password_->setEchoMode(QLineEdit::Password);
  // The box's minimum width grows with InterfaceScale of the panel's font, so it keeps its share
  // of a larger interface font.
  password_->setMinimumWidth(int(200 * InterfaceScale(font())));
  passwordLabel_->setBuddy(password_);
  unlock_ = new QPushButton(this);
  unlock_->setObjectName(QStringLiteral("lockUnlock"));
  unlock_->setDefault(true);

  auto* row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(passwordLabel_);
  row->addWidget(password_);
  row->addWidget(unlock_);
  row->addStretch();
  auto* column = new QVBoxLayout(this);
  column->addStretch();
  column->addWidget(name_);
  column->addWidget(locked_);
  column->addSpacing(12);
  column->addLayout(row);
  column->addStretch();

  connect(unlock_, &QPushButton::clicked, this, &LockPanel::unlockRequested);
  connect(password_, &QLineEdit::returnPressed, this, &LockPanel::unlockRequested);
  // Focus given to the panel goes on to the password box.
  setFocusProxy(password_);
  // A group named for the file and its state: a screen reader says "notes.age, Locked" as the
  // focus comes into the password box at a lock.
  AccessibleRole::Set(*this, QAccessible::Grouping);
  ApplyLanguage(kEnglish);
}

void LockPanel::SetFileName(const QString& name) {
  name_->setText(name);
  NameForScreenReaders();
}

void LockPanel::ApplyLanguage(int language) {
  locked_->setText(LangText(TextRow::kLocked, language));
  passwordLabel_->setText(LangText(TextRow::kUnlockPasswordLabel, language));
  unlock_->setText(LangText(TextRow::kUnlock, language));
  NameForScreenReaders();
}

void LockPanel::NameForScreenReaders() {
  // Without a file name only the state is read, so no leading comma is spoken.
  setAccessibleName(name_->text().isEmpty() ? locked_->text()
                                            : name_->text() + QStringLiteral(", ") + locked_->text());
}

Secret LockPanel::TakePassword(FileFormat format) {
  // Each copy of the password is wiped once it has served: the typed QString after conversion to
  // bytes, the bytes once the Secret holds them, then the box itself.
  QString typed = password_->text();
  Bytes bytes = PasswordText::FromTyped(typed, format);
  WipeText(typed);
  Secret password(bytes);
  WipeBytes(bytes);
  WipeLineEdit(*password_);
  return password;
}

}  // namespace kestrove
