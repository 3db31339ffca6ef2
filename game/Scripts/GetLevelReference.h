#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// The level scene's own data for the gameplay scene: the target chain, camera offsets, hints.
class GetLevelReference : public engine::Behaviour {
 public:
  static inline engine::Ref<GetLevelReference> Instance;

  std::vector<engine::Ref<engine::Transform>> target;
  std::vector<engine::Vector3> cameraPositions;
  int32_t cameraPositionCounter = 0;
  int32_t targetCounter = 0;
  bool craneActivity_On = false;
  std::vector<std::string> dialouges;

  void Awake() override;
  void StartFollowTarget();
  void StopFollowTarget();
};
