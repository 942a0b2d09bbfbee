#include "forms/windows/WindowLock.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStackedWidget>

#include "forms/commands/EditCommands.h"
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
  // Queued: the save that ran the job has marked the text saved (or started the next save).
  connect(&window.Files().Age().Job(), &BackgroundJob::finished, this,
          [this] {
            if (lockAfterJob_) Lock();
          },
          Qt::QueuedConnection);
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
  for (QAction* item : lockAfterGroup_->actions()) {
    const int minutes = item->data().toInt();
    item->setText(minutes == 0   ? text(TextRow::kNever)
                  : minutes == 1 ? text(TextRow::kOneMinute)
                                 : text(TextRow::kMinutes).arg(minutes));
  }
  for (QAction* item : clipboardGroup_->actions()) {
    const int seconds = item->data().toInt();
    item->setText(seconds == 0 ? text(TextRow::kNever) : text(TextRow::kSeconds).arg(seconds));
  }
  panel_->ApplyLanguage(language);
}

void WindowLock::UpdateLockItem() { mnuFileLock_->setEnabled(commands_.CanLock()); }

void WindowLock::WatchScreenLock(ScreenLockSignal& signal) {
  connect(&signal, &ScreenLockSignal::screenLocked, this, [this] { Lock(); });
}

bool WindowLock::Lock() {
  if (!commands_.CanLock() || commands_.Busy()) return false;
  // An age file being written (or opened) goes on to its end first: its job works on a copy
  // of the text the lock cannot seal. The lock follows as soon as the job is done.
  if (window_.Files().Age().Busy()) {
    lockAfterJob_ = true;
    return false;
  }
  lockAfterJob_ = false;
  // The search and replacement texts are sealed with the document; the find and replace
  // dialogs must not take them along as they close.
  QString findWhat = std::move(terms_.findWhat);
  QString replaceWith = std::move(terms_.replaceWith);
  CloseDialogs();
  terms_.findWhat = std::move(findWhat);
  terms_.replaceWith = std::move(replaceWith);
  textAway_ = true;
  if (!commands_.Lock()) {
    textAway_ = false;
    return false;
  }
  clipboard_.ClearNow();
  ShowLocked(true);
  return true;
}

bool WindowLock::UnlockFromPanel() {
  if (!IsLocked() || commands_.Busy()) return false;
  const Secret password = panel_->TakePassword(state_.document.Format());
  if (!commands_.Unlock(password)) {
    if (IsLocked())
      platform_.MsgBox(&window_, LangText(TextRow::kWrongPassword, state_.ui.language),
                       {MsgBoxButtons::kOK, MsgBoxIcon::kExclamation}, kProgramTitle);
    panel_->setFocus();
    return false;
  }
  textAway_ = false;
  ShowLocked(false);
  return true;
}

// Every dialog that could show the text (Find, Go To, the password dialog, a message about it)
// closes; what its boxes held is overwritten first.
void WindowLock::CloseDialogs() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(top);
    if (!dialog || !dialog->isVisible()) continue;
    for (QLineEdit* box : dialog->findChildren<QLineEdit*>()) WipeLineEdit(*box);
    dialog->reject();
  }
  // A dialog deleted on close lets go of its texts now, before they are sealed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
