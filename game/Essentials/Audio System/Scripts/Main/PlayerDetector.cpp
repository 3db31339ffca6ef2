/*
 * Turns trigger contacts into the enter and exit events, letting through only colliders whose
 * object has the player tag. Each such collider raises its own event, as no count is kept.
 */
#include "game/Essentials/Audio System/Scripts/Main/PlayerDetector.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace Mirthwood::Essentials::Audio {
namespace {

bool IsPlayer(const engine::Collider& other) {
  return other.gameObject().tag() == PlayerDetector::kPlayerTag;
}

}  // namespace

void PlayerDetector::OnTriggerEnter(engine::Collider& other) {
  if (IsPlayer(other)) OnPlayerEnter.Invoke();
}

void PlayerDetector::OnTriggerExit(engine::Collider& other) {
  if (IsPlayer(other)) OnPlayerExit.Invoke();
}

}  // namespace Mirthwood::Essentials::Audio
