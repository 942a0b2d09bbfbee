#pragma once
// Holds background jobs on their worker thread until the interface thread lets them go, one
// permit per job; gives up after a long while so that a fault ends in a failed test, not a
// hung one. Shared by pointer: a cancelled job may wait here after its test has moved on.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

class JobGate {
 public:
  static std::function<void()> HookFor(const std::shared_ptr<JobGate>& gate) {
    return [gate] { gate->Wait(); };
  }
  void Release(int jobs = 1) { permits_ += jobs; }
  int Waiting() const { return waiting_; }

 private:
  void Wait() {
    ++waiting_;
    for (int i = 0; i < 3000; ++i) {
      int permits = permits_;
      if (permits > 0 && permits_.compare_exchange_strong(permits, permits - 1)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    --waiting_;
  }

  std::atomic<int> permits_{0};
  std::atomic<int> waiting_{0};
};
