/*
 * Moves posted work through two stages: Post fills a locked list, BeginFrame shifts it to the
 * batch, and RunBatch executes the batch in posting order. BeginFrame has to come before RunBatch
 * in a frame, or new work waits for a later RunBatch.
 */
#include "engine/time/MainThreadExecutor.h"

#include <atomic>
#include <exception>

#include "engine/platform/Debug.h"

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> incoming;
  // incoming.size(), read without the lock: most frames nothing was posted.
  std::atomic<size_t> incomingCount{0};
  // Written by the main thread alone.
  std::vector<std::function<void()>> batch;
  // Whichever thread first touches the queue counts as the main one until BindMainThread is
  // called.
  std::thread::id mainThread = std::this_thread::get_id();
};

Queue& queue() {
  static Queue q;
  return q;
}

}  // namespace

void MainThreadExecutor::Post(std::function<void()> action) {
  if (!action) return;
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  q.incoming.push_back(std::move(action));
  q.incomingCount.store(q.incoming.size(), std::memory_order_release);
}

bool MainThreadExecutor::IsMainThread() {
  return std::this_thread::get_id() == queue().mainThread;
}

void MainThreadExecutor::BindMainThread() {
  queue().mainThread = std::this_thread::get_id();
}

void MainThreadExecutor::BeginFrame() {
  Queue& q = queue();
  // Work posted after this look waits for the next frame, as it would have a moment later.
  if (q.incomingCount.load(std::memory_order_acquire) == 0) return;
  std::lock_guard lock(q.mutex);
  // Appends, so a batch that has not run yet stays ahead of newer work.
  q.batch.insert(q.batch.end(), std::make_move_iterator(q.incoming.begin()),
                 std::make_move_iterator(q.incoming.end()));
  q.incoming.clear();
  q.incomingCount.store(0, std::memory_order_release);
}

void MainThreadExecutor::RunBatch() {
  if (queue().batch.empty()) return;
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(queue().mutex);
    // The actions run from a local vector with the lock released, so one of them may call Post,
    // which takes the same non-recursive mutex, without deadlock.
    batch.swap(queue().batch);
  }
  for (auto& action : batch) {
    // Caught per action, so one failure does not drop the rest of the batch.
    try {
      action();
    } catch (const std::exception& e) {
      Debug::LogError(std::string("A posted action failed: ") + e.what());
    } catch (...) {
      Debug::LogError("A posted action failed");
    }
  }
}

void MainThreadExecutor::Reset() {
  std::lock_guard lock(queue().mutex);
  queue().incoming.clear();
  queue().incomingCount.store(0, std::memory_order_release);
  queue().batch.clear();
}

size_t MainThreadExecutor::Pending() {
  std::lock_guard lock(queue().mutex);
  return queue().incoming.size() + queue().batch.size();
}

}  // namespace engine
