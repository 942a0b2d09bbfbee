#include "forms/windows/FindDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "forms/windows/DialogPlacement.h"
#include "forms/windows/FitCaption.h"
#include "lang/LangText.h"
#include "platform/Twips.h"
#include "platform/UiFont.h"

namespace kestrove {

bool FindDialog::IsBlank(const QString& findWhat) {
  for (QChar c : findWhat)
    if (c != u' ') return false;
  return true;
}

FindDialog::FindDialog(SearchTerms& terms, Language language, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      terms_(terms),
      language_(language) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setFont(WindowFont());
  setWindowTitle(LangText(TextRow::kFindCaption, language_));
  setFixedSize(DialogSize(5895, 1515, this));
  CreateControls();
  optDirection_[terms_.settings.direction == SearchDirection::kUp ? 0 : 1]->setChecked(true);
  chkCase_->setChecked(terms_.settings.MatchCase());
  chkWrap_->setChecked(terms_.settings.WrapAround());
  PlaceDialog(this, owner);
}

// Created in the order the controls are drawn, which is their tab order: the box, the two check
// boxes down the left, the direction, then the buttons down the right. Every push button presses
// on Enter while it has the focus; elsewhere Enter presses Find Next.
void FindDialog::CreateControls() {
  const auto text = [lang = language_](TextRow row) { return LangText(row, lang); };
  lblFindWhat_ = Place(new QLabel(text(TextRow::kFindWhatLabel), this), 90, 195, 945, 195);
  txtFind_ = Place(new QLineEdit(this), 1065, 165, 3120, 300);
  lblFindWhat_->setBuddy(txtFind_);
  chkCase_ = Place(new QCheckBox(text(TextRow::kMatchCase), this), 90, 690, 2400, 300);
  // Off unless ticked: without it the search stops at either end of the text.
  chkWrap_ = Place(new QCheckBox(text(TextRow::kWrapAround), this), 90, 1020, 2400, 300);
  fraDirection_ = Place(new QGroupBox(text(TextRow::kDirectionFrame), this), 2535, 630, 1650, 690);
  // The options lie within the frame; their places are given in the dialog's coordinates.
  optDirection_[0] = Place(new QRadioButton(text(TextRow::kDirectionUp), fraDirection_),
                           2640 - 2535, 930 - 630, 690, 300);
  optDirection_[1] = Place(new QRadioButton(text(TextRow::kDirectionDown), fraDirection_),
                           3360 - 2535, 930 - 630, 735, 300);
  directionGroup_ = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) directionGroup_->addButton(optDirection_[size_t(i)], i);
  cmdFind_ = Place(new QPushButton(text(TextRow::kFindNext), this), 4320, 120, 1485, 345);
  cmdFind_->setDefault(true);
  cmdFind_->setEnabled(false);
  cmdCancel_ = Place(new QPushButton(text(TextRow::kCancel), this), 4320, 555, 1485, 345);
  for (QWidget* control : std::initializer_list<QWidget*>{lblFindWhat_, chkCase_, chkWrap_, optDirection_[0],
                                                          optDirection_[1], cmdFind_, cmdCancel_})
    FitCaption(control);

  connect(txtFind_, &QLineEdit::textChanged, this, &FindDialog::OnTextChanged);
  connect(directionGroup_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    if (checked) terms_.settings.direction = id == 0 ? SearchDirection::kUp : SearchDirection::kDown;
    FollowDirectionWithTab();
  });
  connect(cmdFind_, &QPushButton::clicked, this, &FindDialog::OnFindClicked);
  connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Tab stops at the direction chosen only, as it does at one group of options on other desktops;
// the arrows move to the other and choose it.
void FindDialog::FollowDirectionWithTab() {
  for (QRadioButton* option : optDirection_)
    option->setFocusPolicy(option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void FindDialog::OnTextChanged(const QString& text) {
  terms_.findWhat = text;
  cmdFind_->setEnabled(!IsBlank(text));
}

void FindDialog::OnFindClicked() {
  // The button searches for what the box shows, even where File > New or Open has emptied
  // the search text behind the open dialog's back.
  terms_.findWhat = txtFind_->text();
  terms_.settings.options.setFlag(SearchOption::kMatchCase, chkCase_->isChecked());
  terms_.settings.options.setFlag(SearchOption::kWrapAround, chkWrap_->isChecked());
  emit findNextClicked();
}

}  // namespace kestrove
