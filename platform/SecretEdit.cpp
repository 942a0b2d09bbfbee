#include "platform/SecretEdit.h"

#include <QLineEdit>

#include "core/Secret.h"

namespace kestrove {

bool WipeLineEdit(QLineEdit& edit) {
  QString held = edit.text();
  edit.setText(QString());  // setText, unlike clear(), keeps no undo step of the old text
  return WipeText(held);
}

}  // namespace kestrove
