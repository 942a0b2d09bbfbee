#include "forms/windows/ReplaceDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "forms/windows/AccessibleRole.h"
#include "forms/windows/DialogPlacement.h"
#include "forms/windows/FindDialog.h"
#include "forms/windows/FitCaption.h"
#include "lang/LangText.h"
#include "platform/Twips.h"
#include "platform/UiFont.h"

namespace kestrove {

ReplaceDialog::ReplaceDialog(SearchTerms& terms, Language language, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      terms_(terms),
      language_(language) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFont(WindowFont());
  setWindowTitle(LangText(TextRow::kReplaceCaption, language_));
  setFixedSize(DialogSize(6600, 2190, this));
  CreateControls();
  chkCase_->setChecked(terms_.settings.MatchCase());
  chkWrap_->setChecked(terms_.settings.WrapAround());
  txtReplace_->setText(terms_.replaceWith);
  PlaceDialog(this, owner);
}

// Created in the order the controls are drawn, which is their tab order: the two boxes, the
// check boxes below them (Match case above Wrap around, as in the find dialog), then the buttons
// down the right. Every push button presses on Enter while it has the focus; elsewhere Enter
// presses Find Next.
void ReplaceDialog::CreateControls() {
  const auto text = [lang = language_](TextRow row) { return LangText(row, lang); };
  lblFindWhat_ = Place(new QLabel(text(TextRow::kFindWhatLabel), this), 90, 195, 1455, 195);
  txtFind_ = Place(new QLineEdit(this), 1575, 165, 2610, 300);
  lblFindWhat_->setBuddy(txtFind_);
  lblReplaceWith_ = Place(new QLabel(text(TextRow::kReplaceWithLabel), this), 90, 585, 1455, 195);
  txtReplace_ = Place(new QLineEdit(this), 1575, 555, 2610, 300);
  lblReplaceWith_->setBuddy(txtReplace_);
  chkCase_ = Place(new QCheckBox(text(TextRow::kMatchCase), this), 90, 1080, 4100, 300);
  chkWrap_ = Place(new QCheckBox(text(TextRow::kWrapAround), this), 90, 1410, 4100, 300);
  cmdFind_ = Place(new QPushButton(text(TextRow::kFindNext), this), 4320, 120, 2175, 345);
  cmdFind_->setDefault(true);
  cmdReplace_ = Place(new QPushButton(text(TextRow::kReplaceButton), this), 4320, 555, 2175, 345);
  cmdReplaceAll_ =
      Place(new QPushButton(text(TextRow::kReplaceAllButton), this), 4320, 990, 2175, 345);
  cmdCancel_ = Place(new QPushButton(text(TextRow::kCancel), this), 4320, 1425, 2175, 345);
  lblStatus_ = Place(new QLabel(this), 90, 1830, 6405, 255);
  // Replace All's count: screen readers read it out as it is shown. Hidden while empty, so
  // that they do not read out an empty notice as the dialog opens.
  AccessibleRole::Set(*lblStatus_, QAccessible::Notification);
  lblStatus_->hide();
  for (QWidget* control : std::initializer_list<QWidget*>{lblFindWhat_, lblReplaceWith_, chkCase_,
                                                          chkWrap_, cmdFind_, cmdReplace_,
                                                          cmdReplaceAll_, cmdCancel_})
    FitCaption(control);
  // Enabled by a search text; ShowReplace puts the last one in.
  for (QPushButton* button : {cmdFind_, cmdReplace_, cmdReplaceAll_}) button->setEnabled(false);

  connect(txtFind_, &QLineEdit::textChanged, this, &ReplaceDialog::OnTextChanged);
  connect(txtReplace_, &QLineEdit::textChanged, this,
          [this](const QString& text) { terms_.replaceWith = text; });
  connect(cmdFind_, &QPushButton::clicked, this, [this] {
    TakeSettings();
    emit findNextClicked();
  });
  connect(cmdReplace_, &QPushButton::clicked, this, [this] {
    TakeSettings();
    emit replaceClicked();
  });
  connect(cmdReplaceAll_, &QPushButton::clicked, this, [this] {
    TakeSettings();
    emit replaceAllClicked();
  });
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void ReplaceDialog::ShowStatus(const QString& text) {
  lblStatus_->setText(text);
  AccessibleRole::Announce(*lblStatus_, text);
  lblStatus_->setVisible(!text.isEmpty());
}

void ReplaceDialog::OnTextChanged(const QString& text) {
  terms_.findWhat = text;
  const bool searchable = !FindDialog::IsBlank(text);
  for (QPushButton* button : {cmdFind_, cmdReplace_, cmdReplaceAll_}) button->setEnabled(searchable);
  ShowStatus({});
}

void ReplaceDialog::TakeSettings() {
  // What the boxes show, even where File > New or Open emptied the search text behind the
  // dialog.
  terms_.findWhat = txtFind_->text();
  terms_.replaceWith = txtReplace_->text();
  terms_.settings.options.setFlag(SearchOption::kMatchCase, chkCase_->isChecked());
  terms_.settings.options.setFlag(SearchOption::kWrapAround, chkWrap_->isChecked());
}

}  // namespace kestrove
