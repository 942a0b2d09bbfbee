#include "forms/windows/WindowLock.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <utility>

#include "forms/commands/EditCommands.h"
#include "forms/commands/JobOwner.h"
#include "textview/widget/TextView.h"
#include "forms/windows/AccessibleRole.h"
#include "forms/windows/StatusBar.h"
#include "forms/windows/LockPanel.h"
#include "forms/windows/MainWindow.h"
#include "lang/LangText.h"
#include "platform/MsgBoxStyle.h"
#include "platform/ScreenLockSignal.h"
#include "platform/SecretEdit.h"

namespace kestrove {

namespace {

const QString kProgramTitle = QStringLiteral("Kestrove");

// The File items that replace or write the text, by object name; the whole Edit menu goes too.
constexpr std::array kFileItemsOffWhileLocked{"mnuFileNew", "mnuFileOpen", "mnuFileSave",
                                              "mnuFileSaveAs"};

// A choice's number with its access key on its first digit that no choice above it has taken
// ("&5", "1&0" below "&1"), so each choice of a menu has a key of its own. `taken` gathers them.
QString NumberWithAccessKey(int number, QString& taken) {
  QString digits = QString::number(number);
  for (qsizetype i = 0; i < digits.size(); ++i) {
    if (taken.contains(digits[i])) continue;
    taken += digits[i];
    return digits.insert(i, u'&');
  }
  return digits;
}

}  // namespace

WindowLock::WindowLock(MainWindow& window, EditorState& state, SearchTerms& terms,
                       Platform& platform, TextView& view)
    : QObject(&window),
      window_(window),
      state_(state),
      terms_(terms),
      platform_(platform),
      view_(view),
      commands_(state, terms, platform, view),
      idle_(),
      clipboard_(this) {
  // The view and the panel share the client area; the panel shows only while locked.
  stack_ = new QStackedWidget(&window);
  stack_->setObjectName(QStringLiteral("textArea"));
  // Only a frame around the two: a screen reader would say "layered pane" each time the focus
  // comes back to the text.
  AccessibleRole::Set(*stack_, QAccessible::Client);
  window.takeCentralWidget();
  stack_->addWidget(&view);
  panel_ = new LockPanel(stack_);
  stack_->addWidget(panel_);
  window.setCentralWidget(stack_);
  stack_->setCurrentWidget(&view);

  connect(panel_, &LockPanel::unlockRequested, this, &WindowLock::UnlockFromPanel);
  connect(&idle_, &IdleWatch::idle, this, [this] { Lock(); });
  connect(&view, &TextView::copiedTo, this, [this](int mode) {
    if (DocumentLock::CanLock(state_.document)) clipboard_.Copied(QClipboard::Mode(mode));
  });
  window.Files().mayWrite = [this] { return MayWrite(); };
  CreateMenus();
  ApplyTimes(times_);
}

void WindowLock::CreateMenus() {
  QMenu* file = window_.findChild<QMenu*>(QStringLiteral("mnuFile"));
  QAction* exitSeparator = window_.findChild<QAction*>(QStringLiteral("mnuFileSep1"));
  mnuFileLock_ = new QAction(QStringLiteral("&Lock"), file);
  mnuFileLock_->setObjectName(QStringLiteral("mnuFileLock"));
  mnuFileLock_->setShortcut(Qt::CTRL | Qt::Key_L);
  file->insertAction(exitSeparator, mnuFileLock_);
  connect(mnuFileLock_, &QAction::triggered, this, [this] { Lock(); });
  connect(file, &QMenu::aboutToShow, this, &WindowLock::UpdateLockItem);

  QMenu* format = window_.findChild<QMenu*>(QStringLiteral("mnuFormat"));
  format->addSeparator()->setObjectName(QStringLiteral("mnuFormatSepLock"));
  mnuFormatLockAfter_ = AddChoices(
      format, "mnuFormatLockAfter",
      {LockTimes::kLockMinuteChoices.begin(), LockTimes::kLockMinuteChoices.end()},
      lockAfterGroup_, [this](int minutes) {
        times_.lockMinutes = minutes;
        idle_.SetLimitMinutes(minutes);
      });
  mnuFormatClearClipboard_ = AddChoices(
      format, "mnuFormatClearClipboard",
      {LockTimes::kClipboardSecondChoices.begin(), LockTimes::kClipboardSecondChoices.end()},
      clipboardGroup_, [this](int seconds) {
        times_.clipboardSeconds = seconds;
        clipboard_.SetDelaySeconds(seconds);
      });
  UpdateLockItem();
}

QMenu* WindowLock::AddChoices(QMenu* parent, const char* objectName,
                              const std::vector<int>& values, QActionGroup*& group,
                              const std::function<void(int)>& chosen) {
  QMenu* menu = parent->addMenu(QString());
  menu->setObjectName(QLatin1String(objectName));
  menu->setFont(parent->font());
  group = new QActionGroup(menu);
  for (int value : values) {
    QAction* item = menu->addAction(QString());
    item->setObjectName(QLatin1String(objectName) + QString::number(value));
    item->setCheckable(true);
    item->setData(value);
    group->addAction(item);
    connect(item, &QAction::triggered, this, [chosen, value] { chosen(value); });
  }
  return menu;
}

void WindowLock::ApplyTimes(const LockTimes& times) {
  times_ = times;
  idle_.SetLimitMinutes(times.lockMinutes);
  clipboard_.SetDelaySeconds(times.clipboardSeconds);
  for (QAction* item : lockAfterGroup_->actions())
    item->setChecked(item->data().toInt() == times.lockMinutes);
  for (QAction* item : clipboardGroup_->actions())
    item->setChecked(item->data().toInt() == times.clipboardSeconds);
}

void WindowLock::ApplyLanguage(int language) {
  const auto text = [language](TextRow row) { return LangText(row, language); };
  mnuFileLock_->setText(text(TextRow::kMenuLock));
  mnuFormatLockAfter_->setTitle(text(TextRow::kMenuLockAfter));
  mnuFormatClearClipboard_->setTitle(text(TextRow::kMenuClearClipboardAfter));
  // "Never" has a letter; the numbers each take a digit.
  QString taken;
  for (QAction* item : lockAfterGroup_->actions()) {
    const int minutes = item->data().toInt();
    if (minutes == 0) {
      item->setText(text(TextRow::kNever));
      continue;
    }
    const QString number = NumberWithAccessKey(minutes, taken);
    item->setText(minutes == 1 ? QString(text(TextRow::kOneMinute)).replace(u'1', number)
                               : text(TextRow::kMinutes).arg(number));
  }
  taken.clear();
  for (QAction* item : clipboardGroup_->actions()) {
    const int seconds = item->data().toInt();
    item->setText(seconds == 0 ? text(TextRow::kNever)
                               : text(TextRow::kSeconds).arg(NumberWithAccessKey(seconds, taken)));
  }
  panel_->ApplyLanguage(language);
}

void WindowLock::UpdateLockItem() { mnuFileLock_->setEnabled(commands_.CanLock()); }

void WindowLock::WatchScreenLock(ScreenLockSignal& signal) {
  connect(&signal, &ScreenLockSignal::screenLocked, this, [this] { Lock(); });
}

bool WindowLock::LockPending() const { return window_.Jobs().Waiting(JobRequest::kLock); }

bool WindowLock::Lock() {
  if (locking_ || !commands_.CanLock() || commands_.Busy()) return false;
  JobOwner& jobs = window_.Jobs();
  switch (jobs.Ask(JobRequest::kLock)) {
    case JobAnswer::kRefused: return false;
    case JobAnswer::kAfter:
      // A job reads or writes the text: it goes on to its end (or is cancelled by the user)
      // first, and the lock follows. While its worker works, its progress window stays; a job
      // that waits on a question instead is answered Cancel now, and asks no more.
      jobs.Wait(JobRequest::kLock, [this] { Lock(); });
      if (!jobs.WorkerRunning()) {
        AnswerJobQuestions();
        jobs.Interrupt();
      }
      return false;
    case JobAnswer::kNow: break;
  }
  const JobOwner::Scope job = jobs.Begin(LongJob::kLock);
  CloseDialogs();
  bool locked = false;
  {
    const QScopedValueRollback<bool> locking(locking_, true);
    locked = Seal() && ProtectKey();
  }
  // An unlock asked for while the key was derived goes ahead now, with what the panel holds.
  const bool unlockNow = std::exchange(unlockWhenKeyProtected_, false);
  if (locked && unlockNow) UnlockFromPanel();
  return locked;
}

bool WindowLock::Seal() {
  textAway_ = true;
  if (!commands_.Seal()) {
    textAway_ = false;
    // Only memory can be missing here: whether the document could be locked was asked first.
    Say(LockFailedText(), MsgBoxIcon::kExclamation);
    return false;
  }
  clipboard_.ClearNow();
  ShowLocked(true);
  return true;
}

// The text is sealed and hidden by now; the key it is sealed under waits for scrypt. Until it
// is wrapped, or the user gives the lock up, the text stays sealed.
bool WindowLock::ProtectKey() {
  while (!commands_.ProtectKey()) {
    const QString prompt = LockFailedText() + QStringLiteral("\n\n") +
                           LangText(TextRow::kLockFailedChoice, state_.ui.language);
    if (platform_.MsgBox(&window_, prompt,
                         {MsgBoxButtons::kRetryCancel, MsgBoxIcon::kExclamation}, kProgramTitle) ==
        MsgBoxAnswer::kRetry)
      continue;
    if (commands_.Reopen() != DocumentLock::Opening::kOpened) {
      Say(LangText(TextRow::kUnlockDamaged, state_.ui.language), MsgBoxIcon::kCritical);
      return false;
    }
    textAway_ = false;
    ShowLocked(false);
    return false;
  }
  return true;
}

namespace {

// What a dialog's boxes held is overwritten before it closes.
void WipeAndReject(QDialog& dialog) {
  for (QLineEdit* box : dialog.findChildren<QLineEdit*>()) WipeLineEdit(*box);
  dialog.reject();
}

}  // namespace

QString WindowLock::LockFailedText() const {
  return LangText(TextRow::kLockFailed, state_.ui.language).arg(commands_.MemoryNeeded() >> 20);
}

void WindowLock::Say(const QString& text, MsgBoxIcon icon) {
  platform_.MsgBox(&window_, text, {MsgBoxButtons::kOK, icon}, kProgramTitle);
}

bool WindowLock::UnlockFromPanel() {
  if (locking_ && IsLocked() && !commands_.KeyWrapped()) {
    unlockWhenKeyProtected_ = true;
    return false;
  }
  if (!commands_.KeyWrapped() || commands_.Busy()) return false;
  const Secret password = panel_->TakePassword(state_.document.Format());
  const int language = state_.ui.language;
  switch (commands_.Unlock(password)) {
    case LockCommands::Unlocking::kUnlocked:
      textAway_ = false;
      ShowLocked(false);
      return true;
    case LockCommands::Unlocking::kWrongPassword:
      Say(LangText(TextRow::kWrongPassword, language), MsgBoxIcon::kExclamation);
      break;
    case LockCommands::Unlocking::kDamaged:
      Say(LangText(TextRow::kUnlockDamaged, language), MsgBoxIcon::kCritical);
      break;
    case LockCommands::Unlocking::kNoMemory:
      Say(LangText(TextRow::kUnlockFailed, language).arg(commands_.MemoryNeeded() >> 20),
          MsgBoxIcon::kExclamation);
      break;
    case LockCommands::Unlocking::kRefused:
      break;
  }
  if (IsLocked()) panel_->setFocus();
  return false;
}

// Every dialog that could show the text (Find, Go To, the password dialog, a message about it)
// closes. The search and replacement texts are sealed with the document: the find and replace
// dialogs must not take them along as they close.
void WindowLock::CloseDialogs() {
  QString findWhat = std::move(terms_.findWhat);
  QString replaceWith = std::move(terms_.replaceWith);
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(top);
    if (dialog && dialog->isVisible()) WipeAndReject(*dialog);
  }
  // A dialog deleted on close lets go of its texts now, before they are sealed. No command is
  // under way then that could still hold one of them.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  terms_.findWhat = std::move(findWhat);
  terms_.replaceWith = std::move(replaceWith);
}

// Only the modal dialogs, which a command waits on: the find and replace dialogs, whose buttons
// may have started the job, stay until the job has returned.
void WindowLock::AnswerJobQuestions() {
  while (QWidget* modal = QApplication::activeModalWidget()) {
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (!dialog || !dialog->isVisible()) break;
    WipeAndReject(*dialog);
    // A dialog that will not close (none of ours) must not hold the loop here.
    if (dialog->isVisible()) break;
  }
}

void WindowLock::ShowLocked(bool locked) {
  if (locked) {
    disabled_.clear();
    std::vector<QAction*> items;
    for (const char* name : kFileItemsOffWhileLocked)
      if (auto* item = window_.findChild<QAction*>(QLatin1String(name))) items.push_back(item);
    if (auto* edit = window_.findChild<QMenu*>(QStringLiteral("mnuEdit"))) {
      items.push_back(edit->menuAction());
      for (QAction* item : edit->actions()) items.push_back(item);
    }
    for (QAction* item : items) {
      disabled_.emplace_back(item, item->isEnabled());
      item->setEnabled(false);
    }
    window_.Editing().SetBlocked(true);
    window_.Status().SetTextHidden(true);
    panel_->SetFileName(state_.document.Title(LangText(TextRow::kUntitled, state_.ui.language)));
    stack_->setCurrentWidget(panel_);
    panel_->setFocus();
  } else {
    for (auto& [item, enabled] : disabled_)
      if (item) item->setEnabled(enabled);
    disabled_.clear();
    window_.Editing().SetBlocked(false);
    window_.Status().SetTextHidden(false);
    stack_->setCurrentWidget(&view_);
    view_.setFocus();
  }
  UpdateLockItem();
}

bool WindowLock::MayWrite() {
  if (!IsLocked()) return true;
  platform_.MsgBox(&window_, LangText(TextRow::kUnlockToSave, state_.ui.language),
                   {MsgBoxButtons::kOK, MsgBoxIcon::kExclamation}, kProgramTitle);
  panel_->setFocus();
  return false;
}

}  // namespace kestrove
