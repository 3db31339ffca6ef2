#pragma once

#include <cstdint>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

// The one shared generator, for gameplay randomness on the main thread. A given seed gives the
// same sequence on every run and platform (our own mapping onto ranges, no std distributions).
// At start-up it is seeded with Random::kDefaultSeed until InitState is called.
class Random {
 public:
  static constexpr int32_t kDefaultSeed = 0x5EED;

  Random() = delete;

  static void InitState(int32_t seed);
  static int32_t seed();  // the last seed given to InitState

  // In [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
  static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
  // In [min, max], both inclusive; min == max gives min. Swapped bounds work the same way.
  static float Range(float min, float max);
  static float value();  // in [0, 1], both inclusive

  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Vector2 insideUnitCircle();
  static Quaternion rotation();  // uniform over all rotations
};

}  // namespace engine
