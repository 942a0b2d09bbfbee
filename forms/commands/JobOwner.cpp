#include "forms/commands/JobOwner.h"

#include <QMetaObject>
#include <algorithm>

namespace kestrove {

namespace {

constexpr int Strictness(JobAnswer answer) {
  switch (answer) {
    case JobAnswer::kNow: return 0;
    case JobAnswer::kAfter: return 1;
    case JobAnswer::kRefused: return 2;
  }
  return 2;
}

}  // namespace

JobOwner::Scope::Scope(Scope&& other) noexcept : owner_(other.owner_), job_(other.job_) {
  other.owner_ = nullptr;
}

JobOwner::Scope& JobOwner::Scope::operator=(Scope&& other) noexcept {
  if (this != &other) {
    End();
    owner_ = other.owner_;
    job_ = other.job_;
    other.owner_ = nullptr;
  }
  return *this;
}

void JobOwner::Scope::End() {
  if (!owner_) return;
  JobOwner* owner = owner_;
  owner_ = nullptr;
  owner->End(job_);
}

JobOwner::Scope JobOwner::Begin(LongJob job) {
  jobs_.push_back(job);
  return Scope(this, job);
}

JobOwner::Scope JobOwner::BeginWorker() {
  ++workers_;
  return Scope(this, std::nullopt);
}

void JobOwner::End(const std::optional<LongJob>& job) {
  if (job) {
    // Jobs may end in any order (a load in pieces outlives the command that started it).
    const auto it = std::find(jobs_.rbegin(), jobs_.rend(), *job);
    if (it != jobs_.rend()) jobs_.erase(std::next(it).base());
  } else {
    --workers_;
  }
  emit ended();
  // Queued: the command that ran the job finishes with its result before anything waiting
  // is asked again.
  if (!retryPosted_) {
    retryPosted_ = true;
    QMetaObject::invokeMethod(this, &JobOwner::RunWaiting, Qt::QueuedConnection);
  }
}

namespace {

bool GoesThroughTheText(LongJob job) {
  switch (job) {
    case LongJob::kDecrypt:
    case LongJob::kFind:
    case LongJob::kReplaceAll:
    case LongJob::kConvert:
    case LongJob::kReopen:
    case LongJob::kLineEnds:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool JobOwner::MayBegin(LongJob job) const {
  if (!GoesThroughTheText(job)) return true;
  return std::none_of(jobs_.begin(), jobs_.end(),
                      [](LongJob running) {
                        return running == LongJob::kLoad || GoesThroughTheText(running);
                      });
}

bool JobOwner::Runs(LongJob job) const {
  return std::find(jobs_.begin(), jobs_.end(), job) != jobs_.end();
}

JobAnswer JobOwner::AnswerFor(LongJob job, JobRequest request) {
  switch (request) {
    // Nothing seals the text a job reads or writes: the lock follows the job. A lock does not
    // lock twice.
    case JobRequest::kLock:
      return job == LongJob::kLock ? JobAnswer::kRefused : JobAnswer::kAfter;
    // A close would take the job's text and caller with it; it comes back once they are done.
    // A load in pieces is only stopped: the file stays where it was.
    case JobRequest::kClose:
      return job == LongJob::kLoad ? JobAnswer::kNow : JobAnswer::kAfter;
    // Ctrl+S during a save (its scrypt leaves the window usable) saves what was typed meanwhile
    // once the save is done. Nothing half read is ever saved: it would cut the file short.
    case JobRequest::kSave:
      return job == LongJob::kSave ? JobAnswer::kAfter : JobAnswer::kRefused;
    // Another text in place of the one a load reads stops the load; any other job would be
    // left working on a text that is gone.
    case JobRequest::kReplace:
      return job == LongJob::kLoad ? JobAnswer::kNow : JobAnswer::kRefused;
    case JobRequest::kSaveAs:
    case JobRequest::kPassword:
    case JobRequest::kReload:
      return JobAnswer::kRefused;
  }
  return JobAnswer::kRefused;
}

JobAnswer JobOwner::Ask(JobRequest request) const {
  JobAnswer strictest = JobAnswer::kNow;
  for (LongJob job : jobs_) {
    const JobAnswer answer = AnswerFor(job, request);
    if (Strictness(answer) > Strictness(strictest)) strictest = answer;
  }
  return strictest;
}

namespace {

template <typename Order>
size_t SlotOf(const Order& order, JobRequest request) {
  return size_t(std::find(order.begin(), order.end(), request) - order.begin());
}

}  // namespace

void JobOwner::Wait(JobRequest request, std::function<void()> retry) {
  const size_t slot = SlotOf(kRetryOrder, request);
  if (slot < waiting_.size()) waiting_[slot] = std::move(retry);
}

bool JobOwner::Waiting(JobRequest request) const {
  const size_t slot = SlotOf(kRetryOrder, request);
  return slot < waiting_.size() && waiting_[slot];
}

bool JobOwner::Take(JobRequest request) {
  const size_t slot = SlotOf(kRetryOrder, request);
  if (slot >= waiting_.size() || !waiting_[slot]) return false;
  waiting_[slot] = nullptr;
  return true;
}

void JobOwner::RunWaiting() {
  retryPosted_ = false;
  // Each retry asks again: one that must still wait waits again. A retry may run a job of its
  // own (a save), so each is taken out before it runs.
  for (std::function<void()>& slot : waiting_) {
    std::function<void()> retry = std::move(slot);
    slot = nullptr;
    if (retry) retry();
  }
}

}  // namespace kestrove
