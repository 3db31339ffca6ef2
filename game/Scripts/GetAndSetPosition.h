#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// Keeps its object where another one is, every frame; the rotation stays its own.
class GetAndSetPosition : public engine::Behaviour {
 public:
  engine::Ref<engine::Transform> positionHolder;

  void Update() override;
};
