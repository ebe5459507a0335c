// A one-slot hand-over to a worker thread: the owner gives the worker one job, goes on preparing the
// next, and hands that over once the worker has finished the one before. The text writer's buffers,
// the block writer's blocks and the expansion's batches of k values all travel this way.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

#include "os/thread.h"

namespace kelvara {

// `Job` describes one piece of work (a buffer and its size, say); the data it points to belongs to the
// worker from Submit until the next Submit or WaitIdle returns. The worker thread takes no signals and
// starts with the first job, so an owner that never hands anything over costs no thread.
template <typename Job>
class OneSlotHandOver {
 public:
  // `work` runs on the worker thread, once per job, in the order the jobs were handed over.
  explicit OneSlotHandOver(std::function<void(const Job&)> work) : work_(std::move(work)) {}
  ~OneSlotHandOver() { Stop(); }
  OneSlotHandOver(const OneSlotHandOver&) = delete;
  OneSlotHandOver& operator=(const OneSlotHandOver&) = delete;

  // Whether the worker thread runs (a job has been handed over since the last Stop).
  bool Started() const { return thread_.joinable(); }

  // Whether the worker is still at a job: Submit would wait.
  bool Busy() {
    std::lock_guard lock(mutex_);
    return busy_;
  }

  // Waits until the worker has finished every job handed over; whatever the work wrote is then the
  // owner's to read.
  void WaitIdle() {
    if (!thread_.joinable()) return;
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return !busy_; });
  }

  // Waits until the worker has finished the job before, then hands `job` over.
  void Submit(Job job) {
    if (!thread_.joinable()) thread_ = os::StartThreadWithoutSignals([this] { Run(); });
    {
      std::unique_lock lock(mutex_);
      done_.wait(lock, [this] { return !busy_; });
      job_ = std::move(job);
      busy_ = true;
    }
    wake_.notify_one();
  }

  // Lets the worker finish the job in hand, then ends its thread.
  void Stop() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    stop_ = false;
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return busy_ || stop_; });
      if (!busy_) return;  // stopped, with nothing left in hand
      lock.unlock();
      work_(job_);  // job_ is the worker's while busy_ is raised
      lock.lock();
      busy_ = false;
      done_.notify_one();
    }
  }

  const std::function<void(const Job&)> work_;
  Job job_{};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;  // a job was handed over, or the thread must stop
  std::condition_variable done_;  // the job in hand is finished
  bool busy_ = false;             // a job is in hand
  bool stop_ = false;
};

}  // namespace kelvara
