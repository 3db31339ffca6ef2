#pragma once

#include <functional>
#include <string>

namespace sdk {

// Which face the stand-ins show: scripted (tests; every answer comes from a script, nothing
// touches the disk) or default (the app; plausible behaviour, files in the data dir, answers on
// worker threads).
enum class Face { Scripted, Default };

// What all the stand-ins share: the face, and the reset that clears them between tests.
class StandIns {
 public:
  static void SetFace(Face face);
  static Face face();
  static bool defaultFace() { return face() == Face::Default; }

  // Hooks the stand-ins into the frame and into the engine's reset; done lazily on first use,
  // from the main thread.
  static void Install();
  // Each stand-in adds the step that forgets its state (idempotent by key).
  static void AddResetHandler(const std::string& key, std::function<void()> handler);
  // Joins the worker threads, drops pending answers, clears every stand-in and its journal, and
  // goes back to the scripted face. Player::ResetEngine() runs it through the engine's reset.
  static void Reset();
  // For the app before it exits: waits for and joins the worker threads.
  static void Shutdown();
};

}  // namespace sdk
