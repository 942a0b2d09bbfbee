#pragma once
// Answers the password dialogs a flow opens, in order, as the user would: it types into the
// boxes and presses OK or Cancel, and records what each dialog showed when it opened. A dialog
// with no answer left is cancelled and counted in `unexpected`.
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <functional>
#include <initializer_list>
#include <vector>

#include "forms/windows/PasswordDialog.h"

namespace kestrove {

class PasswordDialogScript {
 public:
  struct Answer {
    Answer(QString typed, QString confirm = {}, bool pressOK = true)
        : password(std::move(typed)), confirmation(std::move(confirm)), ok(pressOK) {}
    Answer(const char* typed) : Answer(QString::fromUtf8(typed)) {}
    static Answer Cancel() { return Answer(QString(), QString(), false); }

    QString password;      // into the box that is not locked (decryption or encryption)
    QString confirmation;  // into the confirmation box when there is one; empty: the password
    bool ok = true;        // false: Cancel
  };
  // What a dialog showed when it opened.
  struct Seen {
    QString focus;         // the object name of the box with the focus
    QString selectedText;  // in that box
    bool confirmationShown = false;
    QString boxesText;     // what all the boxes held, one after another
    bool hidden = false;   // the boxes showed dots
  };

  // PasswordDialogScript script{"first", "second"}; no answers: script{}.
  PasswordDialogScript(std::initializer_list<Answer> answers)
      : PasswordDialogScript(std::deque<Answer>(answers)) {}
  PasswordDialogScript() : PasswordDialogScript(std::deque<Answer>()) {}
  explicit PasswordDialogScript(std::deque<Answer> answers) : answers_(std::move(answers)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }

  std::vector<Seen> seen;
  int unexpected = 0;
  // Runs as each dialog opens, before it is answered: what the window shows meanwhile.
  std::function<void()> whileOpen;
  bool AllAnswered() const { return answers_.empty(); }

 private:
  void Poll() {
    auto* dialog = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget());
    if (!dialog || dialog == current_) return;
    current_ = dialog;
    Seen what;
    if (auto* box = qobject_cast<QLineEdit*>(dialog->focusWidget())) {
      what.focus = box->objectName();
      what.selectedText = box->selectedText();
    }
    auto* confirmFrame = dialog->findChild<QGroupBox*>(QStringLiteral("fraConfirmPass"));
    what.confirmationShown = confirmFrame && !confirmFrame->isHidden();
    for (const char* name : {"txtDPassword", "txtEPassword", "txtCPassword"}) {
      auto* box = dialog->findChild<QLineEdit*>(QLatin1String(name));
      what.boxesText += box->text();
      what.hidden = box->echoMode() == QLineEdit::Password;
    }
    seen.push_back(what);
    if (whileOpen) whileOpen();
    if (answers_.empty()) {
      ++unexpected;
      dialog->reject();
      return;
    }
    const Answer answer = answers_.front();
    answers_.pop_front();
    if (!answer.ok) {
      dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
      return;
    }
    auto* d = dialog->findChild<QLineEdit*>(QStringLiteral("txtDPassword"));
    auto* e = dialog->findChild<QLineEdit*>(QStringLiteral("txtEPassword"));
    auto* c = dialog->findChild<QLineEdit*>(QStringLiteral("txtCPassword"));
    (d->isReadOnly() ? e : d)->setText(answer.password);
    if (what.confirmationShown)
      c->setText(answer.confirmation.isEmpty() ? answer.password : answer.confirmation);
    dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    // A refused OK (the two boxes differ) leaves the dialog open: nothing more to answer it.
    if (dialog->isVisible()) dialog->reject();
  }

  std::deque<Answer> answers_;
  QPointer<PasswordDialog> current_;
  QTimer timer_;
};

}  // namespace kestrove
