#pragma once

#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/ColliderGeometry.h"

namespace engine {

// The Bullet shape of a collider's scaled geometry, and its volume for sharing out a body's mass.
class ColliderShape {
 public:
  // Null for a geometry squashed to nothing.
  static std::unique_ptr<btCollisionShape> Make(const ScaledGeometry& geometry);
  static float Volume(const ScaledGeometry& geometry);
};

}  // namespace engine
