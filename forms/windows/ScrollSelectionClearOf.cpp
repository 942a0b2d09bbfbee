#include "forms/windows/ScrollSelectionClearOf.h"

#include <QScrollBar>

#include "textview/widget/TextView.h"

namespace kestrove {

namespace {

// The selection's rectangle on the screen: from its first character to its last; empty when
// part of it is scrolled out of the view.
QRect SelectionOnScreen(TextView& area) {
  const QRect local = area.SelectionRect();
  if (local.isEmpty()) return {};
  return QRect(area.viewport()->mapToGlobal(local.topLeft()), local.size());
}

QRect ViewportOnScreen(const TextView& area) {
  const QWidget* viewport = area.viewport();
  return QRect(viewport->mapToGlobal(QPoint(0, 0)), viewport->size());
}

bool ShowsClearOf(TextView& area, const QRect& cover) {
  const QRect selection = SelectionOnScreen(area);
  return !selection.isEmpty() && ViewportOnScreen(area).contains(selection) &&
         !selection.intersects(cover);
}

// Room above the text, with the area scrolled to its top, that puts the selection below
// `covered`; false (and no room) when that does not fit in the area.
bool MakeRoomAbove(TextView& area, const QRect& covered) {
  QScrollBar* bar = area.verticalScrollBar();
  const int start = bar->value();
  bar->setValue(bar->minimum());
  const QRect viewport = ViewportOnScreen(area);
  const int room = covered.bottom() + 1 - viewport.top();
  if (room > 0 && room < viewport.height()) {
    area.SetTopRoom(room);
    if (ShowsClearOf(area, covered)) return true;
    area.SetTopRoom(0);
  }
  bar->setValue(start);
  return false;
}

}  // namespace

void ScrollSelectionClearOf(TextView& area, const QWidget& cover) {
  area.SetTopRoom(0);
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
  MakeRoomAbove(area, covered);
}

}  // namespace kestrove
