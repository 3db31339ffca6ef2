#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "game/DebugConsole/Scripts/DebugManager.h"

namespace CorvaneAssets::DebugController {

// The hidden touch area under the DebugManager's object: held for the manager's HoldDuration
// of real time, it begins debugging. Real time, so a hold works while game time stands still.
class DebugHandler : public engine::Behaviour, public engine::PointerHandler {
 public:
  DebugHandler();

  engine::Ref<DebugManager> _debugManager;
  bool _isPressed = false;
  float _pressDuration = 0.0f;

  void Awake() override;
  void Update() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
};

}  // namespace CorvaneAssets::DebugController
