#include "game/DebugConsole/Scripts/DebugManager.h"

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Instantiate.h"

namespace CorvaneAssets::DebugController {

void DebugManager::Awake() {
  switch (_behaviour) {
    case Behaviour::Development:
      BeginDebugging();
      return;
    case Behaviour::Release:
      engine::Debug::SetLogEnabled(false);
      return;
    case Behaviour::Normal:
      if (engine::Application::isDevelopmentBuild()) {
        BeginDebugging();
      } else {
        engine::Debug::SetLogEnabled(false);
      }
      return;
  }
}

void DebugManager::BeginDebugging() {
  // A second console would only repeat the first.
  if (IsDebugging) return;
  // The console lives under this object, so it stays open across scene loads as the switch does.
  if (_debugConsole) engine::Instantiate(_debugConsole, &transform());
  engine::Debug::SetLogEnabled(true);
  IsDebugging = true;
}

}  // namespace CorvaneAssets::DebugController
