#include "forms/commands/BackgroundJob.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QWidget>
#include <exception>
#include <thread>

namespace kestrove {

namespace {

// What the user does; everything else (painting, resizing, timers, the job's own end) goes on.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

// The main window and dialogs; tool tips and balloons still close on their own timers.
bool ClosesAWindowOfTheUser(QObject* watched) {
  if (!watched->isWidgetType()) return false;
  const Qt::WindowType type = static_cast<QWidget*>(watched)->windowType();
  return type == Qt::Window || type == Qt::Dialog;
}

}  // namespace

BackgroundJob::BackgroundJob(Platform& platform, QObject* parent)
    : QObject(parent), platform_(platform) {}

bool BackgroundJob::Run(const std::function<void()>& job) {
  if (running_) return false;
  running_ = true;
  BusyPointer busy(platform_);
  QCoreApplication::instance()->installEventFilter(this);

  QEventLoop loop;
  std::exception_ptr failure;
  std::thread worker([&] {
    try {
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    // Queued: it runs in the loop below, even when the job ends before the loop starts.
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  loop.exec();
  worker.join();

  QCoreApplication::instance()->removeEventFilter(this);
  running_ = false;
  if (failure) std::rethrow_exception(failure);
  return true;
}

bool BackgroundJob::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close && ClosesAWindowOfTheUser(watched)) {
    // A window closed now would take the job's caller with it: it stays open.
    event->ignore();
    return true;
  }
  if (IsUserInput(event->type())) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace kestrove
