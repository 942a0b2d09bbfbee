/*
 * Runs the Edit menu's search commands for one main window over a single SearchTerms shared by
 * whichever dialog is open. ShowFind and ShowReplace each close the other dialog, create their own
 * on first use, and connect its signals to FindNext, Replace and ReplaceAll. Searches and Replace
 * All run only as long jobs admitted by JobOwner; otherwise they beep. A found match becomes the
 * selection and is scrolled clear of the open dialog, and any blank room this adds is remembered
 * in roomArea_ and taken away by the next search, after Replace All, or when a dialog is
 * destroyed.
 */
#include "forms/windows/SearchCommands.h"

#include <QApplication>
#include <QLineEdit>

#include "core/FindEngine.h"
#include "core/SearchBytes.h"
#include "forms/commands/JobOwner.h"
#include "textview/widget/TextView.h"
#include "forms/windows/FindDialog.h"
#include "forms/windows/GoToDialog.h"
#include "forms/windows/ReplaceDialog.h"
#include "forms/windows/ScrollSelectionClearOf.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "platform/Platform.h"

namespace kestrove {

// terms_ is declared before replacing_, so it is already constructed when replacing_ takes it by
// reference.
SearchCommands::SearchCommands(EditorState& state, Platform& platform, BackgroundJob& job,
                               JobOwner& jobs, QWidget* mainWindow)
    : QObject(mainWindow),
      state_(state),
      platform_(platform),
      jobs_(jobs),
      mainWindow_(mainWindow),
      replacing_(state, terms_, platform, job),
      finding_(job) {}

FindDialog* SearchCommands::OpenFindDialog() const { return find_; }
ReplaceDialog* SearchCommands::OpenReplaceDialog() const { return replace_; }

void SearchCommands::ShowFind() {
  // The replace dialog deletes itself on close, so replace_ turns null and only the find dialog
  // stays open.
  if (replace_) replace_->close();
  if (!find_) {
    find_ = new FindDialog(terms_, state_.ui.language, mainWindow_);
    FindDialog* dialog = find_;
    connect(dialog, &FindDialog::findNextClicked, this, [this, dialog] { FindNext(dialog); });
    // Room made above the text for the dialog goes with it.
    connect(dialog, &QObject::destroyed, this, [this] { TakeRoomAway(); });
  }
  BringUp(find_, find_->txtFind());
}

// Shows a search dialog in front with the text searched for last, selected, to type over.
void SearchCommands::BringUp(QWidget* dialog, QLineEdit* findBox) {
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  const QString what = terms_.findWhat;
  findBox->setText(what);
  // The whole text is selected so that typing replaces it.
  findBox->setSelection(0, int(what.size()));
  findBox->setFocus();
}

void SearchCommands::MenuFindNext() {
  if (FindDialog::IsBlank(terms_.findWhat))
    ShowFind();
  else
    FindNext(mainWindow_);
}

void SearchCommands::FindNext(QWidget* messageOwner, bool down) {
  TextBox* active = state_.ActiveText;
  if (!active) return;
  // A long job that may not begin now gets a beep instead of a search.
  if (!jobs_.MayBegin(LongJob::kFind)) {
    QApplication::beep();
    return;
  }
  // To its last message: the lock waits for the search, and answers the message for the user.
  const JobOwner::Scope job = jobs_.Begin(LongJob::kFind);
  const QString what = terms_.findWhat;
  FindSettings settings = terms_.settings;
  if (down) settings.direction = SearchDirection::kDown;
  const std::optional<Bytes> bytes = SearchBytes(what, active->Encoding());
  // Starting at 0 means a search text with no bytes in the document's encoding reports "cannot
  // find" rather than acting as cancelled.
  std::optional<std::int64_t> found = 0;
  if (bytes) {
    const auto language = state_.ui.language;
    found = finding_.Find(*active, *bytes, settings, messageOwner,
                          LangText(TextRow::kFinding, language),
                          LangText(TextRow::kCancel, language));
  }
  if (!found) return;  // cancelled: the selection stays
  // found is one-based: a match reported as 5 selects from offset 4, for as many bytes as the
  // search text has.
  if (*found > 0) {
    active->SetSelection(*found - 1, std::int64_t(bytes->size()));
    // The open search dialog must not hide the match it found.
    TakeRoomAway();
    // The find dialog is preferred; since each Show closes the other, normally at most one is
    // open.
    QWidget* dialog = find_ ? static_cast<QWidget*>(find_) : static_cast<QWidget*>(replace_);
    if (auto* area = dynamic_cast<TextView*>(active); area && dialog) {
      ScrollSelectionClearOf(*area, *dialog);
      // Remembered so that the room added above the text can be taken away later.
      roomArea_ = area;
    }
    return;
  }
  ShowNotFound(messageOwner);
}

void SearchCommands::ShowReplace() {
  if (find_) find_->close();
  if (!replace_) {
    replace_ = new ReplaceDialog(terms_, state_.ui.language, mainWindow_);
    ReplaceDialog* dialog = replace_;
    // The replace dialog always searches down, whatever direction is in force.
    connect(dialog, &ReplaceDialog::findNextClicked, this, [this, dialog] { FindNext(dialog, true); });
    connect(dialog, &ReplaceDialog::replaceClicked, this, &SearchCommands::Replace);
    connect(dialog, &ReplaceDialog::replaceAllClicked, this, &SearchCommands::ReplaceAll);
    connect(dialog, &QObject::destroyed, this, [this] { TakeRoomAway(); });
  }
  BringUp(replace_, replace_->txtFind());
}

void SearchCommands::Replace() {
  replacing_.ReplaceSelection();
  // The message owner falls back to the main window once the dialog is gone.
  FindNext(replace_ ? static_cast<QWidget*>(replace_) : mainWindow_, true);
}

void SearchCommands::ReplaceAll() {
  if (!jobs_.MayBegin(LongJob::kReplaceAll)) {
    QApplication::beep();
    return;
  }
  const JobOwner::Scope job = jobs_.Begin(LongJob::kReplaceAll);
  QWidget* owner = replace_ ? static_cast<QWidget*>(replace_) : mainWindow_;
  const std::optional<std::int64_t> count = replacing_.ReplaceAll(owner);
  if (!count) return;  // cancelled: nothing changed
  if (*count == 0) {
    ShowNotFound(owner);
    return;
  }
  // Room added for an earlier match no longer applies once the text has changed.
  TakeRoomAway();
  if (replace_)
    replace_->ShowStatus(
        LangText(TextRow::kReplacedCount, state_.ui.language).arg(QString::number(*count)));
}

void SearchCommands::ShowNotFound(QWidget* messageOwner) {
  const QString what = terms_.findWhat;
  platform_.MsgBox(messageOwner,
                   LangText(TextRow::kCannotFind, state_.ui.language) + QStringLiteral(" \"") + what + u'"',
                   {MsgBoxButtons::kOK, MsgBoxIcon::kInformation}, QStringLiteral("Kestrove"));
}

void SearchCommands::TakeRoomAway() {
  // roomArea_ is a QPointer, so an area that was destroyed is skipped.
  if (roomArea_) roomArea_->SetTopRoom(0);
  roomArea_ = nullptr;
}

void SearchCommands::ShowGoTo() {
  // Built afresh on the stack for each opening and run modally.
  GoToDialog dialog(state_, platform_, mainWindow_);
  dialog.exec();
}

}  // namespace kestrove
