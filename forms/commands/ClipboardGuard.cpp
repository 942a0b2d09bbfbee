#include "forms/commands/ClipboardGuard.h"

#include <QApplication>
#include <QMimeData>

namespace kestrove {

namespace {

std::size_t Slot(QClipboard::Mode mode) { return mode == QClipboard::Selection ? 1 : 0; }

}  // namespace

ClipboardGuard::ClipboardGuard(QObject* parent) : QObject(parent) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &ClipboardGuard::Expire);
}

void ClipboardGuard::Copied(QClipboard::Mode mode) {
  // The clipboard gives back the very object it was given for as long as it holds it; another
  // copy, here or elsewhere, replaces it. The pointer is only compared, never followed.
  copied_[Slot(mode)] = QApplication::clipboard()->mimeData(mode);
  if (mode != QClipboard::Clipboard) return;
  if (delaySeconds_ > 0)
    timer_.start(delaySeconds_ * 1000);
  else
    timer_.stop();  // an earlier copy's time must not clear this one
}

void ClipboardGuard::Expire() { Clear(QClipboard::Clipboard); }

void ClipboardGuard::ClearNow() {
  timer_.stop();
  Clear(QClipboard::Clipboard);
  Clear(QClipboard::Selection);
}

void ClipboardGuard::Clear(QClipboard::Mode mode) {
  const QMimeData*& copied = copied_[Slot(mode)];
  QClipboard* clipboard = QApplication::clipboard();
  if (copied && clipboard->mimeData(mode) == copied) clipboard->clear(mode);
  copied = nullptr;
}

}  // namespace kestrove
