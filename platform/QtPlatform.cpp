#include "platform/QtPlatform.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

#include "core/Paths.h"
#include "platform/AboutBox.h"
#include "platform/AppIcon.h"
#include "platform/FittedMessageBox.h"
#include "platform/FontDialog.h"
#include "platform/MsgBoxStyle.h"
#include "platform/OpenFileDialog.h"

namespace kestrove {

namespace {

struct ButtonChoice {
  QMessageBox::StandardButton button;
  MsgBoxAnswer answer;
};

std::vector<ButtonChoice> ButtonsFor(MsgBoxButtons buttons) {
  using QMB = QMessageBox;
  using enum MsgBoxAnswer;
  switch (buttons) {
    case MsgBoxButtons::kOK: break;
    case MsgBoxButtons::kOKCancel: return {{QMB::Ok, kOK}, {QMB::Cancel, kCancel}};
    case MsgBoxButtons::kAbortRetryIgnore:
      return {{QMB::Abort, kAbort}, {QMB::Retry, kRetry}, {QMB::Ignore, kIgnore}};
    case MsgBoxButtons::kYesNoCancel:
      return {{QMB::Yes, kYes}, {QMB::No, kNo}, {QMB::Cancel, kCancel}};
    case MsgBoxButtons::kYesNo: return {{QMB::Yes, kYes}, {QMB::No, kNo}};
    case MsgBoxButtons::kRetryCancel: return {{QMB::Retry, kRetry}, {QMB::Cancel, kCancel}};
  }
  return {{QMB::Ok, kOK}};
}

QMessageBox::Icon IconFor(MsgBoxIcon icon) {
  switch (icon) {
    case MsgBoxIcon::kNone: break;
    case MsgBoxIcon::kCritical: return QMessageBox::Critical;
    case MsgBoxIcon::kQuestion: return QMessageBox::Question;
    case MsgBoxIcon::kExclamation: return QMessageBox::Warning;
    case MsgBoxIcon::kInformation: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

int DefaultIndexFor(MsgBoxDefault defaultButton) {
  switch (defaultButton) {
    case MsgBoxDefault::kFirst: break;
    case MsgBoxDefault::kSecond: return 1;
    case MsgBoxDefault::kThird: return 2;
  }
  return 0;
}

// The messages break lines with CR, LF or CR LF alike; the label breaks only on LF.
QString MessageText(const QString& prompt) {
  QString text = prompt;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  return text;
}

// "Text files|*.txt|Encrypted files|*.encr" -> {"Text files (*.txt)", "Encrypted files (*.encr)"}
QStringList QtFilters(const QString& filter) {
  const QStringList parts = filter.split(u'|');
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    out << parts[i] + QStringLiteral(" (") + parts[i + 1] + u')';
  return out;
}

// Which of `filters` (counted from 1) the dialog shows as `selected`: with the details hidden it
// gives the description alone. 0 when none.
int SelectedFilterIndex(const QStringList& filters, const QString& selected) {
  for (qsizetype i = 0; i < filters.size(); ++i)
    if (filters[i] == selected || filters[i].startsWith(selected + QStringLiteral(" (")))
      return int(i) + 1;
  return 0;
}

}  // namespace

MsgBoxAnswer QtPlatform::MsgBox(QWidget* owner, const QString& prompt, MsgBoxStyle style,
                                const QString& title) {
  FittedMessageBox box(IconFor(style.icon), title, MessageText(prompt), owner);
  const std::vector<ButtonChoice> choices = ButtonsFor(style.buttons);
  std::vector<QPushButton*> buttons;
  for (const ButtonChoice& choice : choices) buttons.push_back(box.addButton(choice.button));
  const int defaultIndex =
      std::min<int>(DefaultIndexFor(style.defaultButton), int(buttons.size()) - 1);
  box.setDefaultButton(buttons[size_t(defaultIndex)]);
  box.exec();
  for (size_t i = 0; i < buttons.size(); ++i)
    if (box.clickedButton() == buttons[i]) return choices[i].answer;
  // Closed without a button (Esc or the close box): the cancel answer where there is one.
  for (const ButtonChoice& choice : choices)
    if (choice.answer == MsgBoxAnswer::kCancel) return choice.answer;
  return choices.back().answer;
}

// The editor's own Open dialog: Qt's leaves out the files whose names are not UTF-8.
std::optional<FileDialogResult> QtPlatform::ShowOpen(QWidget* owner, const FileDialogRequest& r) {
  std::vector<OpenFileDialog::FileType> types;
  const QStringList parts = r.filter.split(u'|');
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) types.push_back({parts[i], parts[i + 1]});
  beforeLastDialog_ = KeptNow();
  OpenFileDialog dialog(owner, r.title, std::move(types), r.filterIndex - 1,
                        StartFolder(r.folder));
  dialog.SetShowHidden(showHidden_);
  const int answer = dialog.exec();
  showHidden_ = dialog.ShowsHidden();
  if (answer != QDialog::Accepted || dialog.ChosenPath().isEmpty()) return std::nullopt;
  FileDialogResult result;
  result.fileName = dialog.ChosenPath();
  result.fileTitle = GetFileName(result.fileName);
  lastFolder_ = dialog.Folder();
  return result;
}

std::optional<FileDialogResult> QtPlatform::ShowSave(QWidget* owner, const FileDialogRequest& r) {
  return RunFileDialog(owner, r, true);
}

std::optional<FileDialogResult> QtPlatform::RunFileDialog(QWidget* owner,
                                                          const FileDialogRequest& r, bool save) {
  beforeLastDialog_ = KeptNow();
  QFileDialog dialog(owner, r.title);
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The save dialog asks before overwriting only when told to.
  dialog.setOption(QFileDialog::DontConfirmOverwrite,
                   !r.flags.testFlag(FileDialogFlag::kOverwritePrompt));
  dialog.setDirectory(StartFolder(r.folder));
  // Names only, as the classic dialog opens: the detail columns speak the regional settings
  // (dates, sizes) and the system's file-type names, not the program's language.
  dialog.setViewMode(QFileDialog::List);
  // The list of types shows the descriptions alone; the patterns still filter.
  dialog.setOption(QFileDialog::HideNameFilterDetails, true);
  const QStringList filters = QtFilters(r.filter);
  dialog.setNameFilters(filters);
  if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
    dialog.selectNameFilter(filters[r.filterIndex - 1]);
  if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  FileDialogResult result;
  result.fileName = dialog.selectedFiles().constFirst();
  const QFileInfo chosen(result.fileName);
  result.fileTitle = chosen.fileName();
  result.filterIndex = SelectedFilterIndex(filters, dialog.selectedNameFilter());
  lastFolder_ = chosen.absolutePath();
  return result;
}

QString QtPlatform::StartFolder(const QString& requested) const {
  for (const QString& folder : {requested, lastFolder_, beforeLastDialog_.qt.LastVisitedFolder()})
    if (IsFolder(folder)) return folder;
  return QDir::currentPath();
}

void QtPlatform::ForgetFileDialogVisit() {
  lastFolder_ = beforeLastDialog_.lastFolder;
  beforeLastDialog_.qt.Restore();
}

bool QtPlatform::ShowFont(QWidget* owner, FontChoice& choice) {
  FontDialog dialog(choice, owner);
  if (dialog.exec() != QDialog::Accepted) return false;
  choice = dialog.Choice();
  return true;
}

void QtPlatform::ShowAbout(QWidget* owner, const QString& appName, const QString& otherText) {
  // The owner's icon, as the window shows it; ours when the owner has none.
  const QIcon icon = owner && !owner->windowIcon().isNull() ? owner->windowIcon() : AppIcon();
  AboutBox box(icon, appName, otherText, owner);
  box.exec();
}

void QtPlatform::SetBusy(bool busy) {
  if (busy)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

}  // namespace kestrove
