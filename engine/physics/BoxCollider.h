#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// A box, `size` across, centred at `center` in the object's space.
class BoxCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  Vector3 size() const { return size_; }
  // Negative sizes count as their absolute value.
  void SetSize(Vector3 size);

  ColliderGeometry geometry() const override;

 private:
  Vector3 center_;
  Vector3 size_ = Vector3::one();
};

}  // namespace engine
