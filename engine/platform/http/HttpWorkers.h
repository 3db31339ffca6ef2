#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/platform/http/HttpExchange.h"

namespace engine {

// The threads that run web requests: a small pool. A transfer goes to the thread that went idle
// last (whose connection is the warmest), or to a new thread when none is idle, so a transfer
// never waits for another. A few idle threads stay for the next transfers, each with its curl
// handles and open connections; the others end and are joined when the next transfer starts.
// At an engine reset and at program exit every transfer under way is abandoned and cancelled
// and every thread joined, so no worker outlives the state it touches.
class HttpWorkers {
 public:
  // Runs the exchange on a pooled thread; `deliver` gets the outcome there, unless the exchange
  // was abandoned meanwhile. It runs under the pool's lock, so it only hands the outcome on
  // (posts it) and starts nothing. False when no thread could be started (nothing is delivered).
  static bool Start(std::shared_ptr<HttpExchange> exchange,
                    std::function<void(HttpOutcome)> deliver);
  // Transfers started whose outcome has not been delivered (or dropped) yet.
  static size_t Running();
  // Threads in the pool, busy or idle.
  static size_t Threads();
  // Blocks until no transfer is under way; by then every outcome has been posted to the
  // executor, so a stepped clock sees each result in a fixed frame, whatever the threads did.
  static void WaitUntilIdle();
  // Abandons and cancels every transfer and ends and joins every thread.
  static void Reset();
};

}  // namespace engine
