#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/scene/Template.h"
#include "game/Essentials/Audio System/Scripts/SoundEffector.h"

namespace Mirthwood::Essentials::Audio {

// Sample: two sound zones made from their templates at two points when the scene starts.
class Demo3DAudio : public engine::Behaviour {
 public:
  engine::Template firstZone;
  engine::Template secondZone;
  engine::Ref<engine::Transform> firstTarget;
  engine::Ref<engine::Transform> secondTarget;
  SoundEffector firstEffector;
  SoundEffector secondEffector;

  void Start() override;

 private:
  void CreateZone(const engine::Template& zone, const engine::Ref<engine::Transform>& target,
                  const SoundEffector& effector);
};

}  // namespace Mirthwood::Essentials::Audio
