#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include "engine/platform/http/HttpExchange.h"

namespace engine {

// The threads that run web requests, one per transfer. Each is joined: finished ones when the
// next transfer starts, the rest (cancelled first) at an engine reset and at program exit, so
// no worker outlives the state it touches.
class HttpWorkers {
 public:
  // Runs the exchange on a new thread; `deliver` gets the outcome there, unless the exchange
  // was abandoned meanwhile. False when no thread could be started (nothing is delivered).
  static bool Start(std::shared_ptr<HttpExchange> exchange,
                    std::function<void(HttpOutcome)> deliver);
  // Transfers whose thread has not ended yet.
  static size_t Running();
  // Blocks until no transfer is under way; by then every outcome has been posted to the
  // executor, so a stepped clock sees each result in a fixed frame, whatever the threads did.
  static void WaitUntilIdle();
  // Abandons and cancels every transfer and waits for their threads.
  static void Reset();
};

}  // namespace engine
