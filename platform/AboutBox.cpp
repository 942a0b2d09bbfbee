/*
 * Builds a fixed-size about dialog. The icon spans two grid rows beside the program's name,
 * enlarged and bold, and a selectable plain-text note, with an OK button across the bottom.
 */
#include "platform/AboutBox.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>

#include "platform/UiFont.h"

namespace kestrove {

AboutBox::AboutBox(const QIcon& icon, const QString& appName, const QString& otherText,
                   QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
  setFont(WindowFont());
  setWindowTitle(tr("About %1").arg(appName));

  auto* image = new QLabel(this);
  image->setObjectName(QStringLiteral("icon"));
  image->setPixmap(icon.pixmap(32, 32));
  image->setAlignment(Qt::AlignTop);

  auto* name = new QLabel(appName, this);
  name->setObjectName(QStringLiteral("appName"));
  QFont bold = name->font();
  bold.setBold(true);
  // Half again the inherited point size: a 9-point font becomes 13.5 points.
  bold.setPointSizeF(bold.pointSizeF() * 1.5);
  name->setFont(bold);

  // Shown as plain text: the second text is ours, but a "<" in it must not become markup.
  auto* text = new QLabel(otherText, this);
  text->setObjectName(QStringLiteral("otherText"));
  text->setTextFormat(Qt::PlainText);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

  auto* grid = new QGridLayout(this);
  grid->setHorizontalSpacing(16);
  // Column 0, rows 0 and 1: the icon stands beside both the name and the text.
  grid->addWidget(image, 0, 0, 2, 1);
  grid->addWidget(name, 0, 1);
  grid->addWidget(text, 1, 1);
  grid->addWidget(buttons, 2, 0, 1, 2);
  // Fixes the dialog at its layout's size hint, so it cannot be resized and follows its contents.
  grid->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace kestrove
