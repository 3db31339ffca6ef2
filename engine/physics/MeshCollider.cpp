/*
 * Describes a mesh to the simulation as a box of its bounds, calling GeometryChanged() whenever
 * new bounds are stored.
 */
#include "engine/physics/MeshCollider.h"

namespace engine {

void MeshCollider::SetMeshBounds(const Bounds& bounds) {
  meshBounds_ = bounds;
  GeometryChanged();
}

ColliderGeometry MeshCollider::geometry() const {
  ColliderGeometry g;
  g.kind = ColliderGeometry::Kind::Box;
  g.center = meshBounds_.center;
  g.size = meshBounds_.size();
  return g;
}

}  // namespace engine
