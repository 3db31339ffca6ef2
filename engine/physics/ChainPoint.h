#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Transform;

// Transform::TransformPoint for a point that stays put on a chain whose top moves: a body or a
// trigger riding on a vehicle. The point goes up the chain one transform at a time, as that
// walk does; each step's result is kept and reused while the point and every transform from the
// start up to that step are the same, unwritten ones (same object, same write count), since a
// step's result is made from its own transform's local pose and the one below it alone.
class ChainPoint {
 public:
  // transform.TransformPoint(point), bit for bit.
  Vector3 Carry(const Transform& transform, Vector3 point);

 private:
  struct Step {
    const Transform* transform;
    uint64_t changes;
    Vector3 out;  // the point in the space above this transform
  };

  Vector3 point_;
  std::vector<Step> steps_;  // from the start upwards
};

}  // namespace engine
