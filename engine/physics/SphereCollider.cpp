/*
 * Stores a ball's centre and radius; either setter ends in GeometryChanged(), and geometry() hands
 * both values out as a sphere description.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetCenter(Vector3 center) {
  center_ = center;
  GeometryChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  GeometryChanged();
}

ColliderGeometry SphereCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Sphere;
  g.center = center_;
  g.radius = radius_;
  return g;
}

}  // namespace engine
