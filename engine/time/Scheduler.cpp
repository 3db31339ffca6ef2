/*
 * Runs coroutines and delayed calls on the engine's time. Start resumes a body at once; an await
 * that suspends comes back through Suspend, which records the wait on the entry and queues a
 * numbered item. The run phases walk the queues, continue what is due and skip items whose number
 * has gone stale. Queues hold bare pointers into the entry lists, so ending a routine or call only
 * marks its entry, and Compact later clears the queues before the entries.
 */
#include "engine/time/Scheduler.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/time/Time.h"

namespace engine {

Scheduler& Scheduler::Get() {
  static Scheduler scheduler;
  return scheduler;
}

RoutineHandle Scheduler::Start(Behaviour& owner, Routine routine) {
  if (owner.destroyed()) return {};
  if (!owner.gameObject().activeInHierarchy()) {
    Debug::LogWarning(
        "Coroutine couldn't be started because the game object '" + owner.name() + "' is inactive",
        &owner);
    return {};
  }
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = ++nextId_;
  entry->owner = &owner;
  entry->ownerLife = owner.lifeline();
  entry->top = h;
  entry->current = h;
  h.promise().entry = entry.get();
  // Stays valid if the body starts more routines and routines_ grows, because the vector holds
  // pointers to separate allocations.
  RoutineEntry& e = *entry;
  routines_.push_back(std::move(entry));
  RoutineHandle handle(e.id);
  // Runs the body up to its first suspension, so the routine may already have ended when the
  // caller gets its handle.
  Resume(e);
  return handle;
}

void Scheduler::Resume(RoutineEntry& e) {
  // The old wait is cleared before resuming, not after, because the body may record its next one
  // inside resume().
  e.kind = WaitKind::None;
  e.condition = {};
  e.running = true;
  // A routine that starts another nests this count; Compact erases nothing until it is back to
  // zero, so references held by outer calls stay valid.
  ++depth_;
  e.current.resume();
  --depth_;
  e.running = false;
  // Comes after running is cleared, otherwise Finish would only defer the stop again.
  if (e.finished || e.stopRequested) Finish(e);
}

// Frees the frames; a running routine is freed once it next suspends.
void Scheduler::Finish(RoutineEntry& e) {
  if (e.running) {
    e.stopRequested = true;
    return;
  }
  if (e.top) {
    // The entry forgets the frame before destroying it, so a destructor in the frame that leads
    // back here cannot destroy it twice.
    Routine::Handle top = e.top;
    e.top = {};
    e.current = {};
    top.destroy();
  }
  e.finished = true;
  erasable_ = true;
  e.kind = WaitKind::None;
  e.condition = {};
}

bool Scheduler::IsRunning(uint64_t id) const {
  // A requested stop counts at once, even while the body is still executing. An erased id also
  // reads as ended, which releases routines waiting on it.
  for (const auto& e : routines_)
    if (e->id == id) return !e->finished && !e->stopRequested;
  return false;
}

void Scheduler::Stop(const Behaviour& owner, RoutineHandle handle) {
  if (handle.empty()) return;
  for (auto& e : routines_) {
    // A handle belonging to another behaviour's routine matches nothing and is ignored.
    if (e->id == handle.id() && e->owner == &owner && !e->finished) {
      e->stopRequested = true;
      Finish(*e);
      return;
    }
  }
}

void Scheduler::StopAll(const Behaviour& owner) {
  for (auto& e : routines_) {
    if (e->owner == &owner && !e->finished) {
      e->stopRequested = true;
      Finish(*e);
    }
  }
}

void Scheduler::Suspend(Routine::Handle h, WaitKind kind, double amount,
                        std::function<bool()> condition, uint64_t routineId) {
  RoutineEntry* e = h.promise().entry;
  if (!e) return;
  const TimeState& t = Time::State();
  // The awaiting frame may be a nested one: Resume continues it, while top still refers to the
  // outermost.
  e->current = h;
  e->kind = kind;
  e->startFrame = t.frameCount;
  e->condition = std::move(condition);
  e->routineId = routineId;
  e->seq = ++nextSeq_;
  if (kind == WaitKind::GameTime) e->due = t.time + amount;
  if (kind == WaitKind::RealTime) e->due = t.unscaledTime + amount;
  if (std::vector<Waiting>* queue = QueueFor(kind)) queue->push_back({e->seq, e, nullptr});
}

std::vector<Scheduler::Waiting>* Scheduler::QueueFor(WaitKind kind) {
  switch (kind) {
    case WaitKind::Frame:
    case WaitKind::GameTime:
    case WaitKind::RealTime:
    case WaitKind::Condition:
    case WaitKind::Custom:
    case WaitKind::Routine:
      // Shared with the delayed calls, so routines and calls that are due in one phase run in the
      // order they were queued.
      return &waiting_;
    case WaitKind::FixedUpdate:
      return &fixedWaits_;
    case WaitKind::EndOfFrame:
      return &endOfFrameWaits_;
    case WaitKind::None:
      break;
  }
  return nullptr;
}

// An item queued with number 7 goes stale once its entry is queued again with number 9, so
// leftovers cannot resume a routine twice.
bool Scheduler::Current(const Waiting& w) {
  if (w.routine) return !w.routine->finished && w.routine->seq == w.seq;
  return !w.invoke->cancelled && w.invoke->seq == w.seq;
}

bool Scheduler::Due(const RoutineEntry& e) const {
  const TimeState& t = Time::State();
  bool laterFrame = t.frameCount > e.startFrame;
  switch (e.kind) {
    case WaitKind::Frame:
      return laterFrame;
    case WaitKind::GameTime:
      // The tolerance keeps rounding from costing a frame: with due at 1.0, a time of 0.9999995
      // passes.
      return laterFrame && t.time + 1e-6 >= e.due;
    case WaitKind::RealTime:
      return laterFrame && t.unscaledTime + 1e-6 >= e.due;
    case WaitKind::Condition:
    case WaitKind::Custom:
      return laterFrame && e.condition && e.condition();
    case WaitKind::Routine:
      return laterFrame && !IsRunning(e.routineId);
    default:
      // The fixed-step and end-of-frame kinds land here; RunKinds resumes them without asking.
      return false;
  }
}

void Scheduler::RunTimedWaits() {
  const double now = Time::State().time;
  // What is queued meanwhile began waiting in this phase: it waits for the next one.
  const size_t count = waiting_.size();
  for (size_t k = 0; k < count && k < waiting_.size(); ++k) {
    // Copied, since resumed code may queue more and reallocate the vector.
    const Waiting item = waiting_[k];
    if (!Current(item)) continue;
    if (item.routine) {
      RoutineEntry& e = *item.routine;
      if (e.running) continue;
      // When the owner is gone the routine is freed without getting control back.
      if (!e.ownerLife->object) {
        Finish(e);
        continue;
      }
      if (Due(e)) Resume(e);
      continue;
    }
    InvokeEntry& inv = *item.invoke;
    if (!inv.ownerLife->object) {
      inv.cancelled = true;
      erasable_ = true;
      continue;
    }
    if (now + 1e-6 < inv.due) continue;
    // A negative rate means a single call, cancelled before its action runs, so IsInvoking no
    // longer counts it inside the action. A zero rate repeats every phase.
    if (inv.rate < 0.0f) {
      inv.cancelled = true;
      erasable_ = true;
    } else {
      // Counts from the due time, not from now, to avoid drift: due 2.0 at rate 0.5, run at 2.1,
      // is next due at 2.5. Calls missed in a long frame are caught up one per phase.
      inv.due += inv.rate;
      inv.seq = ++nextSeq_;
      waiting_.push_back({inv.seq, nullptr, &inv});
    }
    // The copy keeps the callable alive if its entry is erased while it runs.
    auto action = inv.action;
    action();
  }
  Compact();
}

void Scheduler::RunKinds(std::vector<Waiting>& queue) {
  // Fixed up front, so a routine that awaits the same kind again waits for the next pass instead
  // of looping here.
  const size_t count = queue.size();
  for (size_t k = 0; k < count && k < queue.size(); ++k) {
    const Waiting item = queue[k];
    if (!Current(item) || item.routine->running) continue;
    RoutineEntry& e = *item.routine;
    if (!e.ownerLife->object) {
      Finish(e);
      continue;
    }
    Resume(e);
  }
}

void Scheduler::RunFixedUpdateWaits() {
  // Resumed items stay queued as stale ones until a later phase compacts.
  RunKinds(fixedWaits_);
}
void Scheduler::RunEndOfFrameWaits() {
  RunKinds(endOfFrameWaits_);
  Compact();
}

void Scheduler::Invoke(Behaviour& owner, const std::string& name, std::function<void()> action,
                       float delay, float rate) {
  if (owner.destroyed() || !action) return;
  auto entry = std::make_unique<InvokeEntry>();
  entry->id = ++nextId_;
  entry->owner = &owner;
  entry->ownerLife = owner.lifeline();
  entry->name = name;
  // A negative delay counts as zero, and even then the action waits for RunTimedWaits rather than
  // running inside this call.
  entry->due = Time::State().time + std::max(0.0f, delay);
  entry->rate = rate;
  entry->action = std::move(action);
  entry->seq = ++nextSeq_;
  waiting_.push_back({entry->seq, nullptr, entry.get()});
  invokes_.push_back(std::move(entry));
}

void Scheduler::CancelInvoke(const Behaviour& owner, const std::string* name) {
  for (auto& i : invokes_) {
    // A null name matches all of the owner's calls.
    if (i->owner != &owner || (name && i->name != *name)) continue;
    i->cancelled = true;
    erasable_ = true;
  }
}

bool Scheduler::IsInvoking(const Behaviour& owner, const std::string* name) const {
  for (const auto& i : invokes_)
    if (!i->cancelled && i->owner == &owner && i->ownerLife->object && (!name || i->name == *name))
      return true;
  return false;
}

void Scheduler::Compact() {
  if (depth_ > 0) return;
  // First, so no item outlives its entry.
  for (std::vector<Waiting>* queue : {&waiting_, &fixedWaits_, &endOfFrameWaits_})
    std::erase_if(*queue, [](const Waiting& w) { return !Current(w); });
  // Spares the entry lists a scan when nothing has ended since the last pass.
  if (!erasable_) return;
  erasable_ = false;
  std::erase_if(routines_,
                [](const std::unique_ptr<RoutineEntry>& e) { return e->finished && !e->top; });
  std::erase_if(invokes_, [](const std::unique_ptr<InvokeEntry>& i) { return i->cancelled; });
}

// The id counter is left alone, so a handle kept from before cannot match a later routine.
void Scheduler::Reset() {
  for (auto& e : routines_) {
    e->running = false;
    Finish(*e);
  }
  waiting_.clear();
  fixedWaits_.clear();
  endOfFrameWaits_.clear();
  routines_.clear();
  invokes_.clear();
}

}  // namespace engine
