/*
 * Keeps a capsule's measurements unchecked, apart from the direction, and copies them into a plain
 * description on request. Each accepted value is stored before the change is signalled, so a
 * refresh reads the new shape.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/platform/Debug.h"

namespace engine {

void CapsuleCollider::SetCenter(Vector3 center) {
  center_ = center;
  GeometryChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  GeometryChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  GeometryChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  // A refused value returns before the signal, so the shape is neither altered nor refreshed.
  if (direction < 0 || direction > 2) {
    Debug::LogWarning("A capsule's direction is 0 (x), 1 (y) or 2 (z); kept as it was", this);
    return;
  }
  direction_ = direction;
  GeometryChanged();
}

ColliderGeometry CapsuleCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Capsule;
  g.center = center_;
  g.radius = radius_;
  g.height = height_;
  g.direction = direction_;
  return g;
}

}  // namespace engine
