#pragma once

#include "engine/core/Behaviour.h"
#include "engine/scene/Template.h"

namespace CorvaneAssets::DebugController {

// Decides at start whether the console stays on. A release build runs silent until a tester
// holds the hidden touch area (DebugHandler) long enough; that switches the console back on and
// opens the in-game log console. Nothing switches it off again during the run.
class DebugManager : public engine::Behaviour {
 public:
  enum class Behaviour { Normal = 0, Release = 1, Development = 2 };

  // Seconds the touch area must be held.
  float HoldDuration = 3.0f;
  // The in-game log console to open; may be empty.
  engine::Template _debugConsole;
  Behaviour _behaviour = Behaviour::Normal;
  bool IsDebugging = false;

  // Opens the console (once) and switches logging on.
  void BeginDebugging();

  void Awake() override;
};

}  // namespace CorvaneAssets::DebugController
