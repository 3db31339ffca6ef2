#pragma once

#include "engine/math/Bounds.h"
#include "engine/physics/Collider.h"

namespace engine {

// A mesh's collider, stood in for by the box of the mesh's bounds (in the object's space), which
// the content gives since there are no meshes to read.
class MeshCollider : public Collider {
 public:
  Bounds meshBounds() const { return meshBounds_; }
  void SetMeshBounds(const Bounds& bounds);
  // Kept for the content; the stand-in box is convex either way.
  bool convex() const { return convex_; }
  void SetConvex(bool convex) { convex_ = convex; }

  ColliderGeometry geometry() const override;

 private:
  Bounds meshBounds_{Vector3::zero(), Vector3::one()};
  bool convex_ = false;
};

}  // namespace engine
