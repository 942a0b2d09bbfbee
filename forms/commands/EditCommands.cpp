/*
 * Builds the Edit menu's seven editing actions and keeps their enabled state in step with the text
 * view. Add creates each action in front of `before_`, so the items appear in call order above it,
 * and each separator lands right after its group. UpdateEnabled recomputes all seven states from
 * scratch each time it runs. It runs when the view's content or selection changes, when the
 * clipboard changes, and when the menu opens. SetBlocked overrides it. The actions have no text
 * until ApplyLanguage is called.
 */
#include "forms/commands/EditCommands.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>

#include "textview/widget/TextView.h"
#include "textview/widget/ViewClipboard.h"
#include "lang/LangText.h"

namespace kestrove {

EditCommands::EditCommands(TextView& view, QMenu* menu, QAction* before)
    : QObject(menu), view_(view), menu_(menu), before_(before) {
  undo_ = Add("mnuEditUndo", QKeySequence(Qt::CTRL | Qt::Key_Z), &TextView::undo);
  redo_ = Add("mnuEditRedo", QKeySequence(Qt::CTRL | Qt::Key_Y), &TextView::redo);
  menu_->insertSeparator(before_)->setObjectName(QStringLiteral("mnuEditSepUndo"));
  cut_ = Add("mnuEditCut", QKeySequence(Qt::CTRL | Qt::Key_X), &TextView::cut);
  copy_ = Add("mnuEditCopy", QKeySequence(Qt::CTRL | Qt::Key_C), &TextView::copy);
  paste_ = Add("mnuEditPaste", QKeySequence(Qt::CTRL | Qt::Key_V), &TextView::paste);
  delete_ = Add("mnuEditDelete", QKeySequence(Qt::Key_Delete), &TextView::deleteSelection);
  menu_->insertSeparator(before_)->setObjectName(QStringLiteral("mnuEditSepClipboard"));
  selectAll_ = Add("mnuEditSelectAll", QKeySequence(Qt::CTRL | Qt::Key_A), &TextView::selectAll);
  menu_->insertSeparator(before_)->setObjectName(QStringLiteral("mnuEditSepSelect"));

  // Every source of change is routed to the one UpdateEnabled, so no single state is ever set
  // piecemeal.
  connect(&view_, &TextView::contentChanged, this, &EditCommands::UpdateEnabled);
  connect(&view_, &TextView::selectionChanged, this, &EditCommands::UpdateEnabled);
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &EditCommands::UpdateEnabled);
  // The clipboard may have changed while another program owned it without telling.
  connect(menu_, &QMenu::aboutToShow, this, &EditCommands::UpdateEnabled);
  // No signal has fired yet, so the items start disabled or enabled according to the view as it is
  // at construction.
  UpdateEnabled();
}

QAction* EditCommands::Add(const char* name, const QKeySequence& shortcut,
                           void (TextView::*slot)()) {
  auto* action = new QAction(menu_);
  action->setObjectName(QLatin1String(name));
  action->setShortcut(shortcut);
  // The view takes these keys itself while it has the focus; the shortcut works elsewhere in
  // the window and shows the key in the menu.
  action->setShortcutContext(Qt::WindowShortcut);
  menu_->insertAction(before_, action);
  // The view is the connection's context object, so the connection ends with the view. After
  // running the slot, focus goes back to the view, where a menu click would otherwise have left it
  // elsewhere.
  connect(action, &QAction::triggered, &view_, [view = &view_, slot] {
    (view->*slot)();
    view->setFocus();
  });
  return action;
}

void EditCommands::SetBlocked(bool blocked) {
  blocked_ = blocked;
  UpdateEnabled();
}

void EditCommands::UpdateEnabled() {
  // Blocking wins over everything below, including a clipboard or selection change that arrives
  // while blocked.
  if (blocked_) {
    for (QAction* item : {undo_, redo_, cut_, copy_, paste_, delete_, selectAll_})
      item->setEnabled(false);
    return;
  }
  const bool selected = view_.SelLength() > 0;
  undo_->setEnabled(view_.CanUndo());
  redo_->setEnabled(view_.CanRedo());
  cut_->setEnabled(selected);
  copy_->setEnabled(selected);
  delete_->setEnabled(selected);
  const QMimeData* clip = QApplication::clipboard()->mimeData();
  // A null mime data disables Paste. Plain text or the view's own byte format enables it.
  paste_->setEnabled(clip && (clip->hasText() || clip->hasFormat(QLatin1String(ViewClipboard::kBytesFormat))));
  selectAll_->setEnabled(!view_.IsEmpty());
}

void EditCommands::ApplyLanguage(int language) {
  // Each label is looked up by its row in `language`, so a language switch relabels the items in
  // place.
  const auto text = [language](TextRow row) { return LangText(row, language); };
  undo_->setText(text(TextRow::kMenuUndo));
  redo_->setText(text(TextRow::kMenuRedo));
  cut_->setText(text(TextRow::kMenuCut));
  copy_->setText(text(TextRow::kMenuCopy));
  paste_->setText(text(TextRow::kMenuPaste));
  delete_->setText(text(TextRow::kMenuDelete));
  selectAll_->setText(text(TextRow::kMenuSelectAll));
}

}  // namespace kestrove
