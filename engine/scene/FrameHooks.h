#pragma once

#include <functional>
#include <string>

namespace engine {

// Where the layers above the core plug into the frame: physics, input, tweens, cameras.
enum class FramePhase {
  PhysicsStep,  // inside each fixed step, after FixedUpdate: the step and its contact callbacks
  Input,        // queued touches and pointer events
  Tweens,       // tweens and delayed calls
  Cameras,      // virtual cameras solve, cameras render
  EndOfFrame,   // after destroys and scene work
};

class FrameHooks {
 public:
  // Installs (or replaces) the hook under a key; hooks of a phase run in the order first added.
  static void Add(FramePhase phase, const std::string& key, std::function<void()> hook);
  static void Remove(const std::string& key);
  static void Run(FramePhase phase);
  // Called when the engine is torn down and started afresh (tests), to forget per-run state.
  static void AddResetHandler(const std::string& key, std::function<void()> handler);
  static void RunResetHandlers();
  // Called first of all when the engine is torn down: stop worker threads here, before any
  // object they might touch goes away.
  static void AddShutdownHandler(const std::string& key, std::function<void()> handler);
  static void RunShutdownHandlers();
};

}  // namespace engine
