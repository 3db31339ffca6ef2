/*
 * Links nested coroutines into one chain that shares a scheduler entry. Awaiting a child makes it
 * the entry's current frame, and its normal end hands control back to the parent.
 */
#include "engine/time/Routine.h"

#include <exception>
#include <string>

#include "engine/platform/Debug.h"
#include "engine/time/Scheduler.h"

namespace engine {

bool RoutineHandle::running() const { return id_ != 0 && Scheduler::Get().IsRunning(id_); }

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// Logs instead of rethrowing, and marks the whole chain for stopping.
void Routine::promise_type::unhandled_exception() noexcept {
  failed = true;
  if (entry) entry->stopRequested = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("A routine failed: ") + e.what());
  } catch (...) {
    Debug::LogError("A routine failed");
  }
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  // A failed child doesn't resume its parent: control returns to the scheduler, which frees the
  // chain.
  if (p.parent && !p.failed) {
    if (p.entry) p.entry->current = Handle::from_address(p.parent.address());
    return p.parent;
  }
  if (p.entry && !p.parent) p.entry->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
  promise_type& cp = child.promise();
  // The child needs the entry so that its own waits can be recorded.
  cp.entry = parent.promise().entry;
  cp.parent = parent;
  if (cp.entry) cp.entry->current = child;
  return child;
}

void detail::SuspendOn(Routine::Handle h, WaitKind kind, double amount,
                       std::function<bool()> condition, uint64_t routineId) {
  Scheduler::Get().Suspend(h, kind, amount, std::move(condition), routineId);
}

}  // namespace engine
