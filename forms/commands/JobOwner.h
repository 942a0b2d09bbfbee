#pragma once
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kestrove {

// The long jobs of one window: each works on the document's text for a while, some on a worker
// thread with the window's events going on meanwhile.
enum class LongJob {
  kLoad,        // a large plain file read on in pieces after its first screen
  kOpen,        // a file read whole, an age file decrypted (its password asked, scrypt run)
  kDecrypt,     // the text shown decrypted with a password (".encr")
  kSave,        // a save, from its first question to the file written (scrypt for age)
  kFind,        // Find Next
  kReplaceAll,  // Replace All
  kConvert,     // Format > Encoding > Convert To
  kReopen,      // Format > Encoding > Reopen As
  kLineEnds,    // Format > Line Ends
  kLock,        // the lock deriving its key and sealing the text
};

// What the user, the desktop or a timer may ask for while jobs run.
enum class JobRequest {
  kLock,      // Ctrl+L, the idle time, the screen lock
  kSave,      // Save (Ctrl+S)
  kClose,     // the window closed (Exit, the close box, the session)
  kSaveAs,    // Save As
  kReplace,   // New, Open, a recent file, a drop: another text in place of this one
  kPassword,  // Edit > Password
  kReload,    // the file changed on disk offered to be read again
};

// Whether a request may go ahead.
enum class JobAnswer {
  kNow,      // no job stands in the way
  kAfter,    // it waits until the jobs have ended, then is asked again
  kRefused,  // not while these jobs run (the user hears a beep)
};

// The one place that knows which long jobs run and what may happen meanwhile. Commands mark the
// span of a job (Begin, for as long as the returned scope lives) and, within it, the time a
// worker thread works on the text (a worker scope: the job's progress window is up then).
// Whatever would close the window, replace, save or seal the text asks here first instead of
// looking at its neighbours; what must wait is kept and asked again as the jobs end, in a fixed
// order: a save asked for meanwhile first (it writes what was typed), then the lock, then a close.
class JobOwner : public QObject {
  Q_OBJECT
 public:
  // Marks a job (or a worker) from its creation to its end; movable, so that a job that goes on
  // after its command returns (a load in pieces) can be kept.
  class Scope {
   public:
    Scope() = default;
    Scope(Scope&& other) noexcept;
    Scope& operator=(Scope&& other) noexcept;
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    ~Scope() { End(); }
    // The job has ended (early); nothing after the first time.
    void End();

   private:
    friend class JobOwner;
    Scope(JobOwner* owner, std::optional<LongJob> job) : owner_(owner), job_(job) {}
    JobOwner* owner_ = nullptr;
    std::optional<LongJob> job_;  // none: a worker
  };

  explicit JobOwner(QObject* parent = nullptr) : QObject(parent) {}

  [[nodiscard]] Scope Begin(LongJob job);
  // A worker thread of the running job works on the text: its progress window must stay.
  [[nodiscard]] Scope BeginWorker();

  // Whether `job` may start now. A job that goes through the text (Find, Replace All, a
  // conversion, a decryption) waits for no one: it is refused while the text is still being
  // read in or another such job goes through it.
  bool MayBegin(LongJob job) const;

  bool Running() const { return !jobs_.empty(); }
  bool Runs(LongJob job) const;
  bool WorkerRunning() const { return workers_ > 0; }

  // The rule: what `request` gets while `job` runs.
  static JobAnswer AnswerFor(LongJob job, JobRequest request);
  // What `request` gets now: the strictest answer of the jobs that run.
  JobAnswer Ask(JobRequest request) const;
  // Keeps `retry` for a request answered kAfter (the latest of each kind); it runs, queued, once
  // a job or a worker has ended and no job runs any more, and asks again itself.
  void Wait(JobRequest request, std::function<void()> retry);
  bool Waiting(JobRequest request) const;
  // Takes a waiting request away without running it: true when one was waiting.
  bool Take(JobRequest request);

  // A request that cannot wait for the jobs to end (the lock) has answered the job's questions
  // for the user (closed its dialogs): the job should give up rather than ask again. Commands
  // note Interruptions() when they start and give up when it has changed.
  void Interrupt() { ++interruptions_; }
  std::uint64_t Interruptions() const { return interruptions_; }

 signals:
  // A job or a worker has ended.
  void ended();

 private:
  void End(const std::optional<LongJob>& job);
  void RunWaiting();

  // The waiting requests, in the order they are asked again.
  static constexpr std::array kRetryOrder{JobRequest::kSave, JobRequest::kLock, JobRequest::kClose};

  std::vector<LongJob> jobs_;
  int workers_ = 0;
  std::array<std::function<void()>, kRetryOrder.size()> waiting_;
  bool retryPosted_ = false;
  std::uint64_t interruptions_ = 0;
};

}  // namespace kestrove
