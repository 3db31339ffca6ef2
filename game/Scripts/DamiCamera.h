#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// A plain smoothed camera that follows the spawned vehicle and looks at it.
class DamiCamera : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> target;
  // In the target's own axes.
  engine::Vector3 offset{0.0f, 5.0f, -10.0f};
  float followSpeed = 5.0f;

  void Start() override;
  void LateUpdate() override;
};
