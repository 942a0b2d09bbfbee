#include "forms/commands/BackgroundJob.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/JobProgress.h"
#include "forms/commands/JobOwner.h"

namespace kestrove {

namespace {

// How often the progress window looks at a job's count.
constexpr int kProgressPollMs = 100;
// The bar's steps: fine enough that a gigabyte moves it every megabyte.
constexpr int kBarSteps = 1000;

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

// What the worker and the interface thread share. The worker may outlive the call that started
// it (a cancelled job), so the loop it wakes is reached only under the lock, and only while the
// call still waits in it.
struct Finish {
  std::mutex mutex;
  QEventLoop* loop = nullptr;
  bool done = false;
  std::exception_ptr failure;
};

// Edits refused for the length of a job.
class ReadOnlyWhile {
 public:
  explicit ReadOnlyWhile(TextBox* text) : text_(text) {
    if (text_) text_->SetReadOnly(true);
  }
  ReadOnlyWhile(const ReadOnlyWhile&) = delete;
  ReadOnlyWhile& operator=(const ReadOnlyWhile&) = delete;
  ~ReadOnlyWhile() {
    if (text_) text_->SetReadOnly(false);
  }

 private:
  TextBox* text_;
};

}  // namespace

BackgroundJob::BackgroundJob(Platform& platform, QObject* parent)
    : QObject(parent), platform_(platform) {}

bool BackgroundJob::Run(const std::function<void()>& job, TextBox* text) {
  Options options;
  options.text = text;
  return Start(job, options) == JobEnd::kDone;
}

JobEnd BackgroundJob::RunCancellable(std::function<void()> job, TextBox* text, QWidget* owner,
                                     const QString& label, const QString& cancelCaption) {
  Options options;
  options.text = text;
  options.owner = owner;
  options.label = label;
  options.cancelCaption = cancelCaption;
  return Start(std::move(job), options);
}

JobEnd BackgroundJob::RunWithProgress(std::function<void()> job, JobProgress& progress,
                                      TextBox* text, QWidget* owner, const QString& label,
                                      const QString& cancelCaption) {
  Options options;
  options.text = text;
  options.owner = owner;
  options.label = label;
  options.cancelCaption = cancelCaption;
  options.progress = &progress;
  return Start(std::move(job), options);
}

JobEnd BackgroundJob::RunWhileEditing(const std::function<void()>& job) {
  Options options;
  options.holdInput = false;
  return Start(job, options);
}

JobEnd BackgroundJob::Start(std::function<void()> job, const Options& options) {
  if (running_) return JobEnd::kRefused;
  running_ = true;
  JobOwner::Scope working;
  if (jobs_) working = jobs_->BeginWorker();
  // A usable window shows no busy pointer: the caller says what goes on instead.
  std::optional<BusyPointer> busy;
  if (options.holdInput) {
    busy.emplace(platform_);
    QCoreApplication::instance()->installEventFilter(this);
  }
  const ReadOnlyWhile readOnly(options.text);

  QEventLoop loop;
  auto finish = std::make_shared<Finish>();
  finish->loop = &loop;
  std::thread worker([job = std::move(job), hook = workerHook_, finish] {
    std::exception_ptr failure;
    try {
      if (hook) hook();
      job();
    } catch (...) {
      failure = std::current_exception();
    }
    const std::lock_guard<std::mutex> lock(finish->mutex);
    finish->done = true;
    finish->failure = failure;
    // Queued: it runs in the loop below, even when the job ends before the loop starts.
    if (finish->loop)
      QMetaObject::invokeMethod(finish->loop, &QEventLoop::quit, Qt::QueuedConnection);
  });

  bool cancelled = false;
  QTimer progressTimer;
  QTimer pollTimer;
  if (!options.label.isEmpty()) {
    progressTimer.setSingleShot(true);
    connect(&progressTimer, &QTimer::timeout, this, [&] {
      ShowProgress(options, loop, cancelled);
      if (options.progress) pollTimer.start(kProgressPollMs);
    });
    progressTimer.start(progressDelay_);
    if (options.progress)
      connect(&pollTimer, &QTimer::timeout, this, [&] { ShowShareDone(*options.progress); });
  }
  loop.exec();
  progressTimer.stop();
  pollTimer.stop();
  // Out of the filter's sight before it goes: its widgets are still seen while they die.
  QProgressDialog* progress = progress_.data();
  progress_.clear();
  delete progress;

  bool done = false;
  std::exception_ptr failure;
  {
    const std::lock_guard<std::mutex> lock(finish->mutex);
    finish->loop = nullptr;
    done = finish->done;
    failure = finish->failure;
  }
  // scrypt cannot be interrupted: a cancelled job runs on alone and drops its own result.
  if (cancelled && !done)
    worker.detach();
  else
    worker.join();

  if (options.holdInput) QCoreApplication::instance()->removeEventFilter(this);
  running_ = false;
  working.End();
  emit finished();
  if (cancelled) return JobEnd::kCancelled;
  if (failure) std::rethrow_exception(failure);
  return JobEnd::kDone;
}

void BackgroundJob::ShowProgress(const Options& options, QEventLoop& loop, bool& cancelled) {
  auto* dialog = new QProgressDialog(options.label, QString(), 0, 0, options.owner);
  if (options.progress) {
    // Its own bar, set directly: the dialog's setValue would run the event loop inside the timer.
    auto* bar = new QProgressBar(dialog);
    bar->setRange(0, kBarSteps);
    dialog->setBar(bar);
    bar_ = bar;
    ShowShareDone(*options.progress);
  }
  dialog->setObjectName(QStringLiteral("jobProgress"));
  // Titled by what goes on: it comes and goes between the program's own message boxes.
  dialog->setWindowTitle(options.label);
  // Only a deliberate Cancel (a click, Space on it, Esc): an Enter typed on after the password
  // dialog must not throw the opening away.
  auto* cancelButton = new QPushButton(options.cancelCaption, dialog);
  cancelButton->setAutoDefault(false);
  dialog->setCancelButton(cancelButton);
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setAutoClose(false);
  dialog->setAutoReset(false);
  dialog->setMinimumDuration(0);
  // A job that counts is asked to stop and waited for; any other is left behind.
  JobProgress* counted = options.progress;
  const auto cancel = [&loop, &cancelled, counted] {
    if (counted) {
      counted->AskToStop();
      return;
    }
    cancelled = true;
    loop.quit();
  };
  // The Cancel button and the close box say canceled; Esc rejects the dialog.
  connect(dialog, &QProgressDialog::canceled, this, cancel);
  connect(dialog, &QDialog::rejected, this, cancel);
  progress_ = dialog;
  dialog->show();
}

void BackgroundJob::ShowShareDone(const JobProgress& progress) {
  if (bar_) bar_->setValue(int(progress.Fraction() * kBarSteps));
}

bool BackgroundJob::IsProgressWindow(QObject* watched) const {
  if (!progress_) return false;
  if (watched->isWindowType()) return watched == progress_->windowHandle();
  // Its widgets, and its Esc shortcut (a QShortcut, not a widget).
  for (const QObject* o = watched; o; o = o->parent())
    if (o == progress_) return true;
  return false;
}

bool BackgroundJob::eventFilter(QObject* watched, QEvent* event) {
  // The progress window's Cancel is the one way out the user has.
  if (IsProgressWindow(watched)) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::Close && ClosesAWindowOfTheUser(watched)) {
    // The main window of a runner that reports to the window's jobs asks them itself: its close
    // comes back once the job is done.
    if (jobs_ && static_cast<QWidget*>(watched)->windowType() == Qt::Window)
      return QObject::eventFilter(watched, event);
    // A window closed now would take the job's caller with it: it stays open.
    event->ignore();
    return true;
  }
  if (IsUserInput(event->type())) return true;
  return QObject::eventFilter(watched, event);
}

}  // namespace kestrove
