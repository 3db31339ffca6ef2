/*
 * Measures how long one press lasts: the pointer events start and clear the count, Update adds
 * each frame's unscaled time, and the manager found in Awake supplies the threshold. Without a
 * manager the count runs but nothing follows.
 */
#include "game/DebugConsole/Scripts/DebugHandler.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/time/Time.h"

namespace CorvaneAssets::DebugController {

DebugHandler::DebugHandler()
    : engine::PointerHandler(engine::PointerEvent::Down | engine::PointerEvent::Up) {}

void DebugHandler::Awake() {
  _debugManager = GetComponentInParent<DebugManager>(true);
  if (!_debugManager) engine::Debug::LogWarning("DebugHandler: no DebugManager above it", this);
}

void DebugHandler::Update() {
  if (!_isPressed) return;
  _pressDuration += engine::Time::unscaledDeltaTime();
  // Once debugging has begun, a press still held asks for nothing more.
  if (!_debugManager || _debugManager->IsDebugging) return;
  if (_pressDuration >= _debugManager->HoldDuration) _debugManager->BeginDebugging();
}

void DebugHandler::OnPointerDown(engine::PointerEventData&) {
  _isPressed = true;
  _pressDuration = 0.0f;
}

void DebugHandler::OnPointerUp(engine::PointerEventData&) {
  _isPressed = false;
  _pressDuration = 0.0f;
}

}  // namespace CorvaneAssets::DebugController
