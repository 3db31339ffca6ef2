#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/time/Routine.h"

namespace engine {

class Behaviour;

struct RoutineEntry {
  uint64_t id = 0;
  Behaviour* owner = nullptr;
  std::shared_ptr<Lifeline> ownerLife;
  // The outermost frame, which the entry owns and Finish destroys.
  Routine::Handle top;
  // The innermost frame, resumed when the wait ends.
  Routine::Handle current;
  WaitKind kind = WaitKind::None;
  double due = 0.0;
  uint64_t startFrame = 0;
  std::function<bool()> condition;
  uint64_t routineId = 0;
  uint64_t seq = 0;
  bool running = false;
  // Set when a stop is asked for or the body throws; a running routine is freed after it next
  // suspends.
  bool stopRequested = false;
  bool finished = false;
};

// Routines and invokes of every behaviour, resumed by the frame loop in the order they began
// waiting.
class Scheduler {
 public:
  static Scheduler& Get();

  RoutineHandle Start(Behaviour& owner, Routine routine);
  void Stop(const Behaviour& owner, RoutineHandle handle);
  void StopAll(const Behaviour& owner);
  bool IsRunning(uint64_t id) const;

  void Invoke(Behaviour& owner, const std::string& name, std::function<void()> action, float delay,
              float rate);
  // A null name matches all of the owner's invokes.
  void CancelInvoke(const Behaviour& owner, const std::string* name);
  bool IsInvoking(const Behaviour& owner, const std::string* name) const;

  // Frame phases.
  void RunTimedWaits();  // next frame, seconds, conditions, invokes
  void RunFixedUpdateWaits();
  void RunEndOfFrameWaits();

  // Called by the awaitables.
  void Suspend(Routine::Handle h, WaitKind kind, double amount, std::function<bool()> condition,
               uint64_t routineId);

  void Reset();

 private:
  struct InvokeEntry {
    uint64_t id;
    Behaviour* owner;
    std::shared_ptr<Lifeline> ownerLife;
    std::string name;
    // In game time, so invokes stand still when it does.
    double due;
    float rate;  // < 0: once
    std::function<void()> action;
    uint64_t seq;
    bool cancelled = false;
  };

  // A routine's timed wait or an invoke's next run, queued when it takes its seq: every seq is
  // new, so the queue is in the order they began waiting without a sort. Items whose entry has
  // moved on since are skipped and dropped.
  struct Waiting {
    uint64_t seq;
    RoutineEntry* routine;
    InvokeEntry* invoke;
  };
  static bool Current(const Waiting& w);
  // The queue a wait of this kind joins; null for none.
  std::vector<Waiting>* QueueFor(WaitKind kind);

  bool Due(const RoutineEntry& e) const;
  void Resume(RoutineEntry& e);
  void Finish(RoutineEntry& e);
  void RunKinds(std::vector<Waiting>& queue);
  void Compact();

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::vector<std::unique_ptr<InvokeEntry>> invokes_;
  std::vector<Waiting> waiting_;  // timed waits and invokes
  std::vector<Waiting> fixedWaits_;
  std::vector<Waiting> endOfFrameWaits_;
  uint64_t nextId_ = 0;
  uint64_t nextSeq_ = 0;
  int depth_ = 0;
  // Set when a routine ends or an invoke is cancelled: only then has Compact anything to free.
  bool erasable_ = false;
};

}  // namespace engine
