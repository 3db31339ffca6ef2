#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// A ball; an uneven object scale takes its largest axis.
class SphereCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  float radius() const { return radius_; }
  void SetRadius(float radius);

  ColliderGeometry geometry() const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
};

}  // namespace engine
