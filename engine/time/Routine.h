#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

struct RoutineEntry;

// A started routine. A value: unique, never reused, still non-empty after its routine ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(uint64_t id) : id_(id) {}
  bool empty() const { return id_ == 0; }
  explicit operator bool() const { return id_ != 0; }
  uint64_t id() const { return id_; }
  bool operator==(const RoutineHandle&) const = default;
  // True while the routine has neither returned nor been stopped.
  bool running() const;

 private:
  uint64_t id_ = 0;
};

// A routine body: a C++20 coroutine started with Behaviour::StartCoroutine. `co_await` another
// Routine runs it nested (it ends with its parent); the waits are below.
//
// GCC 12 destroys a lambda temporary twice when it is written inside the co_await expression
// and captures something with a destructor (a string, a shared_ptr, a Ref). Name such a wait
// first: `const WaitUntil ready([ref] { ... }); co_await ready;`.
class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineEntry* entry = nullptr;
    std::coroutine_handle<> parent;
    bool failed = false;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept;
  };

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}
  };
  NestedAwaiter operator co_await() & noexcept { return {handle_}; }
  NestedAwaiter operator co_await() && noexcept { return {handle_}; }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// Waits. Each can be kept and awaited again: timed waits count afresh from every await, and
// condition waits keep no per-await state, so several routines may await one at once.
enum class WaitKind { None, Frame, GameTime, RealTime, Condition, Custom, Routine, FixedUpdate, EndOfFrame };

namespace detail {
void SuspendOn(Routine::Handle h, WaitKind kind, double amount = 0.0,
               std::function<bool()> condition = {}, uint64_t routineId = 0);
}

// One frame (the routine goes on in the next frame's routine phase).
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::Frame); }
  void await_resume() const noexcept {}
};

// Seconds of game time; stands still at time scale 0. A zero wait costs one frame.
struct WaitForSeconds {
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::GameTime, seconds); }
  void await_resume() const noexcept {}
};

// Seconds of real (unscaled) time.
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::RealTime, seconds); }
  void await_resume() const noexcept {}
};

// Goes on at once when the condition already holds, else polls it once per frame.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return !condition || condition(); }
  void await_suspend(Routine::Handle h) const {
    detail::SuspendOn(h, WaitKind::Condition, 0.0, condition);
  }
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> condition;
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return !condition || !condition(); }
  void await_suspend(Routine::Handle h) const {
    auto c = condition;
    detail::SuspendOn(h, WaitKind::Condition, 0.0, [c] { return !c(); });
  }
  void await_resume() const noexcept {}
};

// Goes on right after the next physics step (stands still while game time does).
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::FixedUpdate); }
  void await_resume() const noexcept {}
};

// Goes on at the end of this frame, after the cameras.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, WaitKind::EndOfFrame); }
  void await_resume() const noexcept {}
};

// A wait object of our own (a web request, say): polled once per frame until it stops waiting.
class CustomYieldInstruction {
 public:
  virtual ~CustomYieldInstruction() = default;
  virtual bool keepWaiting() const = 0;

  bool await_ready() const { return !keepWaiting(); }
  void await_suspend(Routine::Handle h) const {
    detail::SuspendOn(h, WaitKind::Custom, 0.0, [this] { return !keepWaiting(); });
  }
  void await_resume() const noexcept {}
};

// Waits for another started routine to end.
struct WaitForRoutine {
  RoutineHandle routine;
  explicit WaitForRoutine(RoutineHandle r) : routine(r) {}
  bool await_ready() const { return !routine.running(); }
  void await_suspend(Routine::Handle h) const {
    detail::SuspendOn(h, WaitKind::Routine, 0.0, {}, routine.id());
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
