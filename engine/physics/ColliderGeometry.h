#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class ChainPoint;
class Transform;

// A collider's shape in its own object's space, before the object's scale.
struct ColliderGeometry {
  enum class Kind { Box, Sphere, Capsule };

  Kind kind = Kind::Box;
  Vector3 center;
  Vector3 size = Vector3::one();  // box
  float radius = 0.5f;            // sphere and capsule
  float height = 2.0f;            // capsule, both caps included
  int direction = 1;              // capsule axis: 0 x, 1 y, 2 z
};

// The shape under a world scale: what the simulation and the world bounds both use.
struct ScaledGeometry {
  ColliderGeometry::Kind kind = ColliderGeometry::Kind::Box;
  Vector3 halfExtents;       // box
  float radius = 0.0f;       // sphere and capsule
  float halfSegment = 0.0f;  // capsule: half the distance between the cap centres
  int direction = 1;
  // A zero scale (or size) leaves nothing to collide with.
  bool degenerate = false;
};

ScaledGeometry ScaleGeometry(const ColliderGeometry& geometry, Vector3 scale);

// The axis-aligned world box of the shape placed at a pose: exact, no collision margin.
Bounds GeometryBounds(const ScaledGeometry& shape, Vector3 worldCenter, Quaternion rotation);

// The pose of the shape's centre in the world, from the transform it sits on.
void GeometryPose(const ColliderGeometry& geometry, const Transform& transform, Vector3& position,
                  Quaternion& rotation);
// The same, with the centre carried up the chain by `centre` (kept per collider).
void GeometryPose(const ColliderGeometry& geometry, const Transform& transform, ChainPoint& centre,
                  Vector3& position, Quaternion& rotation);

}  // namespace engine
