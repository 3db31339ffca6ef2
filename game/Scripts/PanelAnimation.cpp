/*
 * Restarts the tween component found on the same object whenever the panel is enabled, and just
 * warns if there is none.
 */
#include "game/Scripts/PanelAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "packages/tween/TweenComponent.h"

void PanelAnimation::OnEnable() {
  auto* authored = GetComponent<tween::TweenComponent>();
  if (!authored) {
    engine::Debug::LogWarning("PanelAnimation: no tween on this panel", this);
    return;
  }
  authored->Restart();
}
