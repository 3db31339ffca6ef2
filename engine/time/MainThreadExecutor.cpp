/*
 * Passes work between threads through two lists under one mutex. Post adds to incoming, BeginFrame
 * moves that to batch, and RunBatch runs the batch, so BeginFrame must come first in a frame.
 */
#include "engine/time/MainThreadExecutor.h"

#include <exception>

#include "engine/platform/Debug.h"

namespace engine {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> incoming;
  std::vector<std::function<void()>> batch;
  // Starts as whichever thread first touches the queue, until BindMainThread sets it.
  std::thread::id mainThread = std::this_thread::get_id();
};

Queue& queue() {
  static Queue q;
  return q;
}

}  // namespace

void MainThreadExecutor::Post(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(queue().mutex);
  queue().incoming.push_back(std::move(action));
}

bool MainThreadExecutor::IsMainThread() {
  return std::this_thread::get_id() == queue().mainThread;
}

void MainThreadExecutor::BindMainThread() { queue().mainThread = std::this_thread::get_id(); }

void MainThreadExecutor::BeginFrame() {
  Queue& q = queue();
  std::lock_guard lock(q.mutex);
  // Appending keeps posting order, even if an earlier batch has not run yet.
  q.batch.insert(q.batch.end(), std::make_move_iterator(q.incoming.begin()),
                 std::make_move_iterator(q.incoming.end()));
  q.incoming.clear();
}

void MainThreadExecutor::RunBatch() {
  // Swapped out so the actions run without the lock; an action that posts would otherwise lock the
  // mutex twice.
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(queue().mutex);
    batch.swap(queue().batch);
  }
  for (auto& action : batch) {
    // One failing action is logged and the rest still run.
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
  queue().batch.clear();
}

size_t MainThreadExecutor::Pending() {
  std::lock_guard lock(queue().mutex);
  return queue().incoming.size() + queue().batch.size();
}

}  // namespace engine
