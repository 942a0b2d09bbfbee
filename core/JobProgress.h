#pragma once
#include <atomic>
#include <cstdint>

namespace kestrove {

// How far a job on a worker thread has got, and whether the user asked it to stop. The job says
// how much there is to do and adds what it has done; the interface thread reads the share done
// (a progress window looks on a timer) and may ask it to stop. The job looks at StopAsked()
// between pieces of its work and stops where that leaves nothing half done.
class JobProgress {
 public:
  void SetTotal(std::int64_t total) { total_ = total; }
  void Add(std::int64_t done) { done_ += done; }
  std::int64_t Done() const { return done_; }
  std::int64_t Total() const { return total_; }
  // From 0 to 1; 0 while the total is not known yet.
  double Fraction() const {
    const std::int64_t total = total_, done = done_;
    if (total <= 0) return 0;
    return done >= total ? 1.0 : double(done) / double(total);
  }

  void AskToStop() { stopAsked_ = true; }
  bool StopAsked() const { return stopAsked_; }

 private:
  std::atomic<std::int64_t> done_{0};
  std::atomic<std::int64_t> total_{0};
  std::atomic<bool> stopAsked_{false};
};

}  // namespace kestrove
