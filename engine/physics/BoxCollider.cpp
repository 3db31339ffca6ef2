/*
 * Keeps a box's centre and size exactly as given, sign included, and signals each change only
 * after the new value is stored.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetCenter(Vector3 center) {
  center_ = center;
  GeometryChanged();
}

void BoxCollider::SetSize(Vector3 size) {
  size_ = size;
  GeometryChanged();
}

ColliderGeometry BoxCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Box;
  g.center = center_;
  g.size = size_;
  return g;
}

}  // namespace engine
