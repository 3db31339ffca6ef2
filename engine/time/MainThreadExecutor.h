#pragma once

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// Work posted from any thread runs on the main thread in a later frame, never inside the
// poster's call: each frame runs what was posted before that frame began.
class MainThreadExecutor {
 public:
  static void Post(std::function<void()> action);
  static bool IsMainThread();

  // Frame loop.
  static void BeginFrame();
  static void RunBatch();
  static void Reset();
  static void BindMainThread();
  static size_t Pending();
};

}  // namespace engine
