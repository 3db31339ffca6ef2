#pragma once

#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one of the object's axes; `height` includes both caps and is never less than
// the diameter.
class CapsuleCollider : public Collider {
 public:
  Vector3 center() const { return center_; }
  void SetCenter(Vector3 center);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  // 0 along x, 1 along y, 2 along z; anything else is refused with a warning.
  int direction() const { return direction_; }
  void SetDirection(int direction);

  ColliderGeometry geometry() const override;

 private:
  Vector3 center_;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
