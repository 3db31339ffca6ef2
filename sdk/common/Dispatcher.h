#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/time/Clock.h"
#include "sdk/common/Timing.h"

namespace sdk {

// Runs the stand-ins' answers at the point their Timing names: at the end of a later frame (the
// stand-ins' frame hook), on a worker thread, or when the test pumps held work. Work scheduled
// before a reset never runs after it. Safe from any thread.
class Dispatcher {
 public:
  static void Schedule(const Timing& timing, std::function<void()> work);
  // engine::MainThreadExecutor::Post, except that work posted before a reset is dropped.
  static void PostToMain(std::function<void()> work);

  // Runs the work held so far, in order, on the calling thread (work held meanwhile waits for the
  // next pump); answers how many ran.
  static std::size_t Pump();
  // The same on a fresh thread, joined before it returns.
  static std::size_t PumpOnWorker();
  static std::size_t held();
  // Work waiting for a frame or a number of seconds.
  static std::size_t timed();
  // Blocks until no worker task is queued or running.
  static void WaitForWorkers();
  static bool OnWorker();

  // Readable from any thread: the frame count and real time of the frame loop, and the local date
  // and time of the engine's clock (worker threads see the values of the last frame's end).
  static uint64_t Frame();
  static double Seconds();
  static engine::LocalDateTime LocalNow();

  // The frame hook (end of frame): runs the work that has come due.
  static void Tick();
  // Joins the workers and drops all pending work (the stand-ins' reset).
  static void Quiesce();
};

}  // namespace sdk
