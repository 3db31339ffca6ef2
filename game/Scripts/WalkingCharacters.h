#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}  // namespace engine

// Sets a level's standing figures to their walking animation when the level starts.
class WalkingCharacters : public engine::Behaviour {
 public:
  // The first one created; nothing reads it.
  static inline engine::Ref<WalkingCharacters> Instance;

  std::vector<engine::Ref<engine::Animator>> characterWalk_On;
  int32_t isWalk = 0;

  void Awake() override;
  void Start() override;
};
