/*
 * Carries a point up a transform chain, reusing stored steps up to the first changed one and
 * recomputing all above it.
 */
#include "engine/physics/ChainPoint.h"

#include <cstring>

#include "engine/core/Transform.h"

namespace engine {

Vector3 ChainPoint::Carry(const Transform& transform, Vector3 point) {
  // Compares bytes, so 0 and -0 differ and the result stays bit-exact.
  bool kept = std::memcmp(&point, &point_, sizeof point) == 0;
  point_ = point;
  Vector3 p = point;
  size_t i = 0;
  for (const Transform* t = &transform; t; t = t->parent(), ++i) {
    const uint64_t changes = t->changeCount();
    if (i == steps_.size()) steps_.push_back({nullptr, 0, {}});
    Step& step = steps_[i];
    // Once false, stays false: higher steps build on this one.
    kept = kept && step.transform == t && step.changes == changes;
    if (kept) {
      p = step.out;
      continue;
    }
    // TransformPoint's own step, on the same values.
    p = t->localPosition() + t->localRotation() * Vector3::Scale(t->localScale(), p);
    step = {t, changes, p};
  }
  steps_.resize(i);
  return p;
}

}  // namespace engine
