#include "forms/ClearOfDialog.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace kestrove {

namespace {

// The selection's rectangle on the screen: from its first character to its last.
QRect SelectionOnScreen(const QPlainTextEdit& area) {
  const QTextCursor cursor = area.textCursor();
  QTextCursor first(cursor);
  first.setPosition(cursor.selectionStart());
  QTextCursor last(cursor);
  last.setPosition(cursor.selectionEnd());
  const QRect local = area.cursorRect(first).united(area.cursorRect(last));
  return QRect(area.viewport()->mapToGlobal(local.topLeft()), local.size());
}

QRect ViewportOnScreen(const QPlainTextEdit& area) {
  const QWidget* viewport = area.viewport();
  return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
}

bool ShowsClearOf(const QPlainTextEdit& area, const QRect& cover) {
  const QRect selection = SelectionOnScreen(area);
  return ViewportOnScreen(area).contains(selection) && !selection.intersects(cover);
}

}  // namespace

void ScrollSelectionClearOf(QPlainTextEdit& area, const QWidget& cover) {
  if (!cover.isVisible() || !area.isVisible()) return;
  const QRect covered = cover.frameGeometry();
  if (ShowsClearOf(area, covered)) return;
  QScrollBar* bar = area.verticalScrollBar();
  const int start = bar->value();
  // The scroll bar counts lines; the selection can only show within one page of where it is.
  const int reach = bar->pageStep() + 1;
  for (int step = 1; step <= reach; ++step) {
    for (const int value : {start + step, start - step}) {
      if (value < bar->minimum() || value > bar->maximum()) continue;
      bar->setValue(value);
      if (ShowsClearOf(area, covered)) return;
    }
  }
  bar->setValue(start);
}

}  // namespace kestrove
