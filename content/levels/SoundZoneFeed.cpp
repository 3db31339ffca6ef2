/*
 * Remembers whether the player is inside, so that Update blends the zone only between
 * PlayerEntered and PlayerLeft and skips frames without a car.
 */
#include "content/levels/SoundZoneFeed.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/Essentials/Audio System/Scripts/Audios/SnapshotBlend.h"
#include "game/Scripts/SetReferenceCarGameObject.h"

namespace content {

void SoundZoneFeed::PlayerEntered() {
  // Recorded even without a zone; Update checks both.
  inside_ = true;
  if (zone) zone->SetActivateAudio(true);
}

void SoundZoneFeed::PlayerLeft() {
  inside_ = false;
  if (zone) zone->SetActivateAudio(false);
}

void SoundZoneFeed::Update() {
  if (!inside_ || !zone) return;
  const auto& car = SetReferenceCarGameObject::Instance;
  if (car) zone->BlendSnapshot(car->transform().position());
}

}  // namespace content
