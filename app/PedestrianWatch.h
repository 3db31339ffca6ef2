#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class AICharacter;

namespace app {

// What the autoplay's driver looks out for on the road: a pedestrian in the car's way or about
// to step into it, and the crossing's red light. While either holds, the driver stands.
class PedestrianWatch {
 public:
  // True while the car should wait. `levelId` tells one load of the level from the next: the
  // walkers and the signal are looked up once per load.
  bool HoldsTheCar(uint64_t levelId, const engine::Transform& car);

 private:
  void LookAround();
  bool RedLight() const;
  static bool InTheWay(const AICharacter& walker, const engine::Transform& car);

  uint64_t levelId_ = 0;
  std::vector<engine::Ref<AICharacter>> walkers_;
  engine::Ref<engine::GameObject> redLight_;
};

}  // namespace app
