#include "forms/windows/DialogPlacement.h"

#include <QMainWindow>
#include <QWidget>

#include "platform/Twips.h"

namespace kestrove {

namespace {

// The client area of a window with a menu bar is what lies below the bar.
QSize ClientSize(const QWidget* owner) {
  if (const auto* main = qobject_cast<const QMainWindow*>(owner))
    if (const QWidget* central = main->centralWidget()) return central->size();
  return owner->size();
}

}  // namespace

void PlaceDialog(QWidget* dialog, const QWidget* owner) {
  if (!dialog || !owner) return;
  const QRect outer = owner->frameGeometry();
  const QSize client = ClientSize(owner);
  const int left = outer.left() + (outer.width() - client.width()) / 2;
  const int top = outer.top() + (outer.height() - client.height()) / 2 + TwipsToPixelsY(375, owner);
  dialog->move(left, top);
}

}  // namespace kestrove
