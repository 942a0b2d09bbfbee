#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "core/TextBox.h"
#include "platform/Platform.h"

class QEventLoop;
class QProgressBar;
class QProgressDialog;
class QWidget;

namespace kestrove {

class JobOwner;
class JobProgress;

// How a job ended.
enum class JobEnd {
  kDone,       // it ran to its end (an exception it threw has been thrown again)
  kRefused,    // another job was running: it did not start
  kCancelled,  // the user pressed Cancel: its result is not waited for
};

// Runs one slow job (scrypt of an age file takes about a second) on a worker thread while the
// interface thread goes on in a local event loop: the windows keep painting and resizing. One
// job at a time: a start while one runs is refused. What the user may do meanwhile depends on
// how the job is started (Run, RunCancellable, RunWhileEditing).
class BackgroundJob : public QObject {
  Q_OBJECT
 public:
  explicit BackgroundJob(Platform& platform, QObject* parent = nullptr);

  // Runs `job` and returns when it has finished; an exception it throws is thrown again here.
  // The busy pointer shows and the user's input (keys, shortcuts, clicks, drops, closing a
  // window) is dropped until the job is done, so no command can change the document under it.
  // `text`, when given, also refuses every edit for the length of the job (an accessibility
  // client edits without input events). False, without running it, when a job is running.
  bool Run(const std::function<void()>& job, TextBox* text = nullptr);

  // The same, with a way out: once the job has taken longer than half a second a progress
  // window over `owner` shows `label` and a Cancel button (Esc and its close box cancel too).
  // A cancelled job is left to end on its own: it must own everything it uses (capture shared
  // state by value), and its result is dropped with it.
  JobEnd RunCancellable(std::function<void()> job, TextBox* text, QWidget* owner,
                        const QString& label, const QString& cancelCaption);

  // The same for a job that tells how far it has got and stops when asked (JobProgress): the
  // progress window shows the share done as a bar, and its Cancel (Esc, the close box) asks the
  // job to stop instead of leaving it behind. The call returns once the job has returned, so
  // the job may read the view's text in place (`text` refuses edits until then); whether it
  // stopped short is for its own result to tell. kDone, or kRefused.
  JobEnd RunWithProgress(std::function<void()> job, JobProgress& progress, TextBox* text,
                         QWidget* owner, const QString& label, const QString& cancelCaption);

  // Runs `job` while the window stays fully usable: input goes on, typing edits the text. The
  // job must work on a copy of its own, never on the view's text; commands that would replace
  // the document or close the window are the caller's to hold off while Running().
  JobEnd RunWhileEditing(const std::function<void()>& job);

  bool Running() const { return running_; }

 signals:
  // A job has ended (however it ended), after Running() turned false. Connected queued, a
  // listener hears it once the command that ran the job has finished with its result.
  void finished();

 public:

  // Half a second: a job shorter than that shows no progress window. Tests shorten it.
  void SetProgressDelay(int milliseconds) { progressDelay_ = milliseconds; }
  // Runs on the worker thread before each job: tests hold a job there to act while it runs.
  void SetWorkerHook(std::function<void()> hook) { workerHook_ = std::move(hook); }
  // The window's jobs are told while a worker of this runner works (JobOwner::BeginWorker).
  void ReportTo(JobOwner* jobs) { jobs_ = jobs; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Options {
    bool holdInput = true;
    TextBox* text = nullptr;
    QWidget* owner = nullptr;  // with a label: the progress window's owner
    QString label;
    QString cancelCaption;
    JobProgress* progress = nullptr;  // the job's own count, shown; Cancel asks it to stop
  };
  JobEnd Start(std::function<void()> job, const Options& options);
  void ShowProgress(const Options& options, QEventLoop& loop, bool& cancelled);
  // Puts the job's share done on the progress window's bar.
  void ShowShareDone(const JobProgress& progress);
  bool IsProgressWindow(QObject* watched) const;

  Platform& platform_;
  bool running_ = false;
  int progressDelay_ = 500;
  std::function<void()> workerHook_;
  JobOwner* jobs_ = nullptr;
  QPointer<QProgressDialog> progress_;
  QPointer<QProgressBar> bar_;  // the progress window's, for a job that counts
};

}  // namespace kestrove
