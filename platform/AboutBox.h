#pragma once
#include <QDialog>
#include <QIcon>

namespace kestrove {

// The about box: the program's icon and name over a text of its own, and an OK button.
class AboutBox : public QDialog {
  Q_OBJECT
 public:
  AboutBox(const QIcon& icon, const QString& appName, const QString& otherText,
           QWidget* owner = nullptr);
};

}  // namespace kestrove
