/*
 * Runs callbacks later, on the main thread or a worker, after a wait in frames or seconds or when
 * pumped by hand. Schedule puts an item in the timed or held list, or straight into the pool; Tick
 * copies the engine's clock into the shared state, then runs or submits what is due. Items carry
 * the generation they were made in, and Quiesce raises that number so that older work is skipped.
 * The mutex guards the lists and the local time, while the frame, seconds and generation are
 * atomics.
 */
#include "sdk/common/Dispatcher.h"

#include <atomic>
#include <exception>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/time/MainThreadExecutor.h"
#include "engine/time/Time.h"
#include "sdk/common/StandIns.h"
#include "sdk/common/WorkerPool.h"

namespace sdk {
namespace {

// A timed item is due once both its frame and its seconds are reached; Schedule sets the one not
// waited for to a value already met.
struct Item {
  uint64_t generation = 0;
  uint64_t dueFrame = 0;
  double dueSeconds = 0.0;
  bool onWorker = false;
  std::function<void()> work;
};

struct State {
  std::mutex mutex;
  std::vector<Item> timed;
  std::vector<Item> held;
  engine::LocalDateTime now;
  std::atomic<uint64_t> generation{1};
  std::atomic<uint64_t> frame{0};
  std::atomic<double> seconds{0.0};
  WorkerPool pool{2};
};

State& state() {
  static State s;
  return s;
}

// The generation is compared when the item runs, so one already taken from its list is still
// dropped after a reset. A std::exception ends here, so the remaining items still run.
void Run(const Item& item) {
  if (item.generation != state().generation.load()) return;
  try {
    item.work();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string("A stand-in answer failed: ") + e.what());
  }
}

void Submit(Item item) {
  state().pool.Submit([item = std::move(item)] { Run(item); });
}

// The first item that has come due, taken out of the list.
bool TakeDue(Item& out) {
  State& s = state();
  const uint64_t frame = s.frame.load();
  const double seconds = s.seconds.load();
  std::lock_guard lock(s.mutex);
  for (auto it = s.timed.begin(); it != s.timed.end(); ++it) {
    // The margin absorbs rounding: 0.1 plus a delay of 0.2 gives 0.30000000000000004, which a
    // clock at 0.3 would otherwise miss.
    if (it->dueFrame <= frame && it->dueSeconds <= seconds + 1e-9) {
      out = std::move(*it);
      s.timed.erase(it);
      return true;
    }
  }
  return false;
}

// What workers read as the local time: the main thread's clock as it last looked at it.
void SnapshotNow(State& s) {
  const engine::LocalDateTime now = engine::Clock::Now();
  std::lock_guard lock(s.mutex);
  s.now = now;
}

// The swap lets callbacks run without the lock, so one may schedule another held item; that item
// waits for the next pump.
std::vector<Item> TakeHeld() {
  State& s = state();
  std::lock_guard lock(s.mutex);
  std::vector<Item> held;
  held.swap(s.held);
  return held;
}

}  // namespace

void Dispatcher::Schedule(const Timing& timing, std::function<void()> work) {
  if (!work) return;
  StandIns::Install();
  State& s = state();
  // A worker may run before the first frame has ticked; it still reads the time of the call.
  if (engine::MainThreadExecutor::IsMainThread()) SnapshotNow(s);
  Item item{s.generation.load(), Frame(), -std::numeric_limits<double>::infinity(), timing.onWorker,
            std::move(work)};
  switch (timing.wait) {
    case Timing::Wait::None:
      if (item.onWorker) return Submit(std::move(item));
      break;
    case Timing::Wait::Frames:
      // Two frames asked for in frame 10 make the item due in frame 12.
      item.dueFrame += static_cast<uint64_t>(timing.amount);
      break;
    case Timing::Wait::Seconds:
      item.dueSeconds = Seconds() + timing.amount;
      break;
    case Timing::Wait::Held: {
      std::lock_guard lock(s.mutex);
      s.held.push_back(std::move(item));
      return;
    }
  }
  std::lock_guard lock(s.mutex);
  s.timed.push_back(std::move(item));
}

void Dispatcher::PostToMain(std::function<void()> work) {
  if (!work) return;
  StandIns::Install();
  const uint64_t generation = state().generation.load();
  engine::MainThreadExecutor::Post([generation, work = std::move(work)] {
    if (generation == state().generation.load()) work();
  });
}

std::size_t Dispatcher::Pump() {
  std::vector<Item> held = TakeHeld();
  for (const Item& item : held) Run(item);
  return held.size();
}

std::size_t Dispatcher::PumpOnWorker() {
  std::vector<Item> held = TakeHeld();
  // The join makes it sound to capture the local list by reference, and the work has ended by the
  // time the count is returned.
  std::thread worker([&held] {
    for (const Item& item : held) Run(item);
  });
  worker.join();
  return held.size();
}

std::size_t Dispatcher::held() {
  std::lock_guard lock(state().mutex);
  return state().held.size();
}

std::size_t Dispatcher::timed() {
  std::lock_guard lock(state().mutex);
  return state().timed.size();
}

void Dispatcher::WaitForWorkers() {
  state().pool.WaitIdle();
}

bool Dispatcher::OnWorker() {
  return state().pool.OnWorker();
}

// Off the main thread this is the copy made by the last Tick, so it stands still between ticks.
uint64_t Dispatcher::Frame() {
  if (engine::MainThreadExecutor::IsMainThread()) return engine::Time::State().frameCount;
  return state().frame.load();
}

double Dispatcher::Seconds() {
  if (engine::MainThreadExecutor::IsMainThread()) return engine::Time::State().unscaledTime;
  return state().seconds.load();
}

engine::LocalDateTime Dispatcher::LocalNow() {
  if (engine::MainThreadExecutor::IsMainThread()) return engine::Clock::Now();
  std::lock_guard lock(state().mutex);
  return state().now;
}

void Dispatcher::Tick() {
  State& s = state();
  // These copies come first because TakeDue compares against them, not against the engine's clock.
  s.frame = engine::Time::State().frameCount;
  s.seconds = engine::Time::State().unscaledTime;
  SnapshotNow(s);
  Item item;
  // Items are taken one at a time, so work scheduled by a callback and due at once runs in this
  // same Tick.
  while (TakeDue(item)) {
    if (item.onWorker) {
      Submit(std::move(item));
    } else {
      Run(item);
    }
  }
}

void Dispatcher::Quiesce() {
  State& s = state();
  s.pool.Stop();
  ++s.generation;
  // The old items are destroyed at the end of the function, after the lock is released, so
  // destructors of what they captured do not run under it.
  std::vector<Item> timed;
  std::vector<Item> held;
  {
    std::lock_guard lock(s.mutex);
    timed.swap(s.timed);
    held.swap(s.held);
    s.now = {};
  }
  s.frame = 0;
  s.seconds = 0.0;
}

}  // namespace sdk
