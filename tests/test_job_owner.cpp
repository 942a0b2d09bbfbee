// The owner of the long jobs without a window: what a request gets while jobs run, and the
// requests that wait, asked again (queued, in a fixed order) once the jobs have ended.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>
#include <vector>

#include "forms/commands/JobOwner.h"

using namespace kestrove;

namespace {

TEST(JobOwner, WhatARequestGetsWhileJobsRun) {
  struct Case {
    std::vector<LongJob> running;
    JobRequest request;
    JobAnswer expected;
  };
  const std::vector<Case> cases{
      // Nothing runs: everything goes ahead.
      {{}, JobRequest::kLock, JobAnswer::kNow},
      {{}, JobRequest::kReplace, JobAnswer::kNow},
      // The lock never seals what a job works on; it follows the job. A lock does not lock twice.
      {{LongJob::kReplaceAll}, JobRequest::kLock, JobAnswer::kAfter},
      {{LongJob::kOpen}, JobRequest::kLock, JobAnswer::kAfter},
      {{LongJob::kLock}, JobRequest::kLock, JobAnswer::kRefused},
      // A load in pieces is stopped by a close or another document; a save is not.
      {{LongJob::kLoad}, JobRequest::kClose, JobAnswer::kNow},
      {{LongJob::kLoad}, JobRequest::kReplace, JobAnswer::kNow},
      {{LongJob::kSave}, JobRequest::kClose, JobAnswer::kAfter},
      {{LongJob::kSave}, JobRequest::kReplace, JobAnswer::kRefused},
      // Ctrl+S during a save follows it; Save As and a save of half a file are refused.
      {{LongJob::kSave}, JobRequest::kSave, JobAnswer::kAfter},
      {{LongJob::kSave}, JobRequest::kSaveAs, JobAnswer::kRefused},
      {{LongJob::kLoad}, JobRequest::kSave, JobAnswer::kRefused},
      // Two jobs at once: the stricter answer holds (a file opened while another is read in).
      {{LongJob::kLoad, LongJob::kOpen}, JobRequest::kClose, JobAnswer::kAfter},
      {{LongJob::kLoad, LongJob::kOpen}, JobRequest::kReplace, JobAnswer::kRefused},
  };
  for (const Case& c : cases) {
    JobOwner jobs;
    std::vector<JobOwner::Scope> scopes;
    for (LongJob job : c.running) scopes.push_back(jobs.Begin(job));
    EXPECT_EQ(jobs.Ask(c.request), c.expected)
        << "request " << int(c.request) << " with " << c.running.size() << " jobs";
  }
}

TEST(JobOwner, AJobThatGoesThroughTheTextWaitsForNoLoadAndNoOtherSuchJob) {
  JobOwner jobs;
  EXPECT_TRUE(jobs.MayBegin(LongJob::kReplaceAll));
  {
    const JobOwner::Scope load = jobs.Begin(LongJob::kLoad);
    for (LongJob job : {LongJob::kFind, LongJob::kReplaceAll, LongJob::kConvert,
                        LongJob::kReopen, LongJob::kLineEnds, LongJob::kDecrypt})
      EXPECT_FALSE(jobs.MayBegin(job)) << int(job);
    EXPECT_TRUE(jobs.MayBegin(LongJob::kOpen)) << "another file replaces the one read in";
  }
  const JobOwner::Scope find = jobs.Begin(LongJob::kFind);
  EXPECT_FALSE(jobs.MayBegin(LongJob::kReplaceAll));
  EXPECT_TRUE(jobs.MayBegin(LongJob::kSave));
}

// A waiting request runs once the jobs have ended, not before and not inside the end itself:
// the command that ran the job finishes with its result first.
TEST(JobOwner, WaitingRequestsAreAskedAgainAfterTheJobsEndInAFixedOrder) {
  JobOwner jobs;
  std::vector<std::string> ran;
  auto save = std::make_unique<JobOwner::Scope>(jobs.Begin(LongJob::kSave));
  jobs.Wait(JobRequest::kClose, [&] { ran.push_back("close"); });
  jobs.Wait(JobRequest::kLock, [&] { ran.push_back("lock"); });
  jobs.Wait(JobRequest::kSave, [&] { ran.push_back("save"); });
  EXPECT_TRUE(jobs.Waiting(JobRequest::kLock));
  QCoreApplication::processEvents();
  EXPECT_TRUE(ran.empty()) << "nothing while the job runs";
  save.reset();
  EXPECT_TRUE(ran.empty()) << "queued, not inside the job's end";
  QCoreApplication::processEvents();
  EXPECT_EQ(ran, (std::vector<std::string>{"save", "lock", "close"}));
  EXPECT_FALSE(jobs.Waiting(JobRequest::kLock));
  QCoreApplication::processEvents();
  EXPECT_EQ(ran.size(), 3u) << "each ran once";
}

// A request taken away (Ctrl+S done by the save that ran) is not run again; a retry that finds
// a job still running waits again, and runs when that one ends too.
TEST(JobOwner, TakenRequestsAndRetriesThatStillWait) {
  JobOwner jobs;
  int saves = 0, locks = 0;
  {
    const JobOwner::Scope save = jobs.Begin(LongJob::kSave);
    jobs.Wait(JobRequest::kSave, [&] { ++saves; });
    EXPECT_TRUE(jobs.Take(JobRequest::kSave));
    EXPECT_FALSE(jobs.Take(JobRequest::kSave));
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(saves, 0);

  // A lock waits for a load (kept past its command, moved) and for a second job started
  // before the first ended.
  std::function<void()> lock = [&] {
    if (jobs.Ask(JobRequest::kLock) == JobAnswer::kAfter)
      jobs.Wait(JobRequest::kLock, lock);
    else
      ++locks;
  };
  JobOwner::Scope load = jobs.Begin(LongJob::kLoad);
  JobOwner::Scope kept = std::move(load);
  load.End();  // moved from: ends nothing
  EXPECT_TRUE(jobs.Runs(LongJob::kLoad));
  lock();
  auto find = std::make_unique<JobOwner::Scope>(jobs.Begin(LongJob::kFind));
  kept.End();
  EXPECT_FALSE(jobs.Runs(LongJob::kLoad));
  QCoreApplication::processEvents();
  EXPECT_EQ(locks, 0);
  EXPECT_TRUE(jobs.Waiting(JobRequest::kLock));
  find.reset();
  QCoreApplication::processEvents();
  EXPECT_EQ(locks, 1);
  EXPECT_FALSE(jobs.Running());
}

TEST(JobOwner, WorkersAndInterruptionsAreCounted) {
  JobOwner jobs;
  const JobOwner::Scope save = jobs.Begin(LongJob::kSave);
  EXPECT_FALSE(jobs.WorkerRunning());
  {
    const JobOwner::Scope worker = jobs.BeginWorker();
    EXPECT_TRUE(jobs.WorkerRunning());
    EXPECT_TRUE(jobs.Runs(LongJob::kSave));
  }
  EXPECT_FALSE(jobs.WorkerRunning());
  EXPECT_TRUE(jobs.Running()) << "the job outlives its worker";
  const std::uint64_t before = jobs.Interruptions();
  jobs.Interrupt();
  EXPECT_NE(jobs.Interruptions(), before);
}

}  // namespace
