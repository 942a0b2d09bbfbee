/*
 * Filters the drag and drop events of each widget passed to Watch. Drags that carry local files
 * are accepted and consumed, and a drop hands their paths to open_.
 */
#include "forms/windows/FileDropTarget.h"

#include <QDropEvent>
#include <QWidget>

#include "forms/windows/DroppedFiles.h"

namespace kestrove {

FileDropTarget::FileDropTarget(std::function<void(const QStringList&)> open, QObject* parent)
    : QObject(parent), open_(std::move(open)) {}

void FileDropTarget::Watch(QWidget* widget) {
  widget->setAcceptDrops(true);
  widget->installEventFilter(this);
}

bool FileDropTarget::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // A drag enter is a drag move too.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      // With no local file, break leads to QObject::eventFilter, which returns false, so the
      // widget handles the drag itself.
      if (DroppedFiles(drag->mimeData()).isEmpty()) break;
      drag->acceptProposedAction();
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QStringList paths = DroppedFiles(drop->mimeData());
      if (paths.isEmpty()) break;
      drop->acceptProposedAction();
      open_(paths);
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace kestrove
