/*
 * Runs tasks on a fixed number of threads that start with the first Submit. Stop lets queued tasks
 * finish and joins the threads; a later Submit starts new ones. The epoch tells the two sets
 * apart: a thread leaves its loop once the pool's epoch differs from the one it started with.
 */
#include "sdk/common/WorkerPool.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/platform/Debug.h"

namespace sdk {
namespace {

thread_local const WorkerPool* currentPool = nullptr;

}  // namespace

// At least one thread, or submitted tasks would never run and WaitIdle would never return.
WorkerPool::WorkerPool(std::size_t threads) : size_(std::max<std::size_t>(threads, 1)) {}

WorkerPool::~WorkerPool() {
  Stop();
}

void WorkerPool::Submit(std::function<void()> task) {
  if (!task) return;
  std::lock_guard lock(mutex_);
  tasks_.push_back(std::move(task));
  if (threads_.empty()) {
    for (std::size_t i = 0; i < size_; ++i) threads_.emplace_back([this, e = epoch_] { Loop(e); });
  }
  wake_.notify_one();
}

void WorkerPool::WaitIdle() {
  // The calling task counts in `running_`, so waiting here would never end.
  if (OnWorker()) {
    engine::Debug::LogError("A stand-in worker cannot wait for its own pool");
    return;
  }
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
}

void WorkerPool::Stop() {
  if (OnWorker()) {
    engine::Debug::LogError("A stand-in worker cannot stop its own pool");
    return;
  }
  std::vector<std::thread> threads;
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return tasks_.empty() && running_ == 0; });
    // Changed together with the swap under one lock, so a Submit that comes during the joins finds
    // no threads and starts a set with the new epoch.
    ++epoch_;
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (auto& t : threads) t.join();
}

bool WorkerPool::OnWorker() const {
  return currentPool == this;
}

void WorkerPool::Loop(uint64_t epoch) {
  currentPool = this;
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return epoch_ != epoch || !tasks_.empty(); });
    // Checked before taking a task: anything queued by now belongs to the next set of threads.
    if (epoch_ != epoch) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    ++running_;
    lock.unlock();
    try {
      task();
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("A stand-in worker task failed: ") + e.what());
    }
    // Destroys the task's captures while unlocked and still counted as running, so they are gone
    // before WaitIdle can return.
    task = nullptr;
    lock.lock();
    --running_;
    if (tasks_.empty() && running_ == 0) idle_.notify_all();
  }
}

}  // namespace sdk
