#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

// A fork button of the fork lift. Only the fork and its lowest height, which the drop uses, are
// here so far; the buttons come later.
class ForkLiftUpDown : public engine::Behaviour {
 public:
  static inline engine::Ref<ForkLiftUpDown> Instance;

  // The vehicle's fork; its local y is the fork height.
  engine::Ref<engine::Transform> forkLiftUpDown_Part;
  float minDown = 1.12f;

  void Awake() override;
};
