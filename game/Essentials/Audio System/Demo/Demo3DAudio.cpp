/*
 * Builds the zones one after the other through CreateZone: the template is copied unrotated to the
 * target's position, then the SnapshotBlend on the copy or below it takes over the effector's
 * values and the clip. A zone that fails a check is logged and left there, and Start still goes on
 * to the other one.
 */
#include "game/Essentials/Audio System/Demo/Demo3DAudio.h"

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Debug.h"
#include "engine/scene/Instantiate.h"
#include "game/Essentials/Audio System/Scripts/Audios/SnapshotBlend.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"

namespace Mirthwood::Essentials::Audio {

void Demo3DAudio::Start() {
  CreateZone(firstZone, firstTarget, firstEffector);
  CreateZone(secondZone, secondTarget, secondEffector);
}

void Demo3DAudio::CreateZone(const engine::Template& zone,
                             const engine::Ref<engine::Transform>& target,
                             const SoundEffector& effector) {
  if (!zone || !target) {
    engine::Debug::LogWarning("Demo3DAudio: a zone needs its template and its target", this);
    return;
  }
  engine::GameObject* copy =
      engine::Instantiate(zone, target->position(), engine::Quaternion::identity());
  auto* blend = copy ? copy->GetComponentInChildren<SnapshotBlend>(true) : nullptr;
  if (!blend) {
    engine::Debug::LogWarning("Demo3DAudio: the zone template has no SnapshotBlend", this);
    return;
  }
  blend->SetEffectRange(effector.AudioEffectRange);
  blend->SetDetectionRange(effector.PlayerDetectionRange);
  // Has to come before SetAudioClip, which derives the source's loop flag from this setting: true
  // here means the clip is set not to loop.
  blend->SetAllowAudioDelay(effector.AllowAudioDelay);
  blend->SetAudioDelay(effector.Delay);
  // The demo asks the table for its unnamed row.
  blend->SetAudioClip(AudioManager::Manager ? AudioManager::Manager->ClipOf("") : nullptr);
}

}  // namespace Mirthwood::Essentials::Audio
