#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace sdk {

// The few worker threads on which the stand-ins answer what a device SDK answers off the main
// thread. Threads start with the first task and are joined by Stop(), so none outlives a reset.
class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Submit(std::function<void()> task);
  // Blocks until no task is queued or running (tasks may submit more; those are waited for too).
  void WaitIdle();
  // Waits for idle, then joins every thread; the next Submit starts them again.
  void Stop();
  // Whether the calling thread is one of this pool's.
  bool OnWorker() const;

 private:
  void Loop(uint64_t epoch);

  const std::size_t size_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  std::size_t running_ = 0;
  // Threads of an earlier epoch leave once Stop() has moved it on.
  uint64_t epoch_ = 0;
};

}  // namespace sdk
