/*
 * Builds the Bullet shape for a scaled geometry and computes its volume. Sizes arrive with the
 * object's scale already applied, and the geometry carries no centre, so shapes sit around their
 * own origin and any offset must come from the pose.
 */
#include "engine/physics/ColliderShape.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/physics/BulletConvert.h"

namespace engine {
namespace {

constexpr float kBoxMargin = 0.04f;

}  // namespace

float ColliderShape::Volume(const ScaledGeometry& g) {
  switch (g.kind) {
    case ColliderGeometry::Kind::Box:
      return 8.0f * g.halfExtents.x * g.halfExtents.y * g.halfExtents.z;
    case ColliderGeometry::Kind::Sphere:
      return 4.0f / 3.0f * Mathf::PI * g.radius * g.radius * g.radius;
    case ColliderGeometry::Kind::Capsule:
      // A cylinder between the cap centres plus two half spheres.
      return Mathf::PI * g.radius * g.radius * (2.0f * g.halfSegment + 4.0f / 3.0f * g.radius);
  }
  return 0.0f;
}

std::unique_ptr<btCollisionShape> ColliderShape::Make(const ScaledGeometry& g) {
  if (g.degenerate) return nullptr;
  switch (g.kind) {
    case ColliderGeometry::Kind::Box: {
      auto box = std::make_unique<btBoxShape>(ToBt(g.halfExtents));
      // The margin sits inside the box; small boxes get a smaller one so they keep their size.
      const float smallest = std::min({g.halfExtents.x, g.halfExtents.y, g.halfExtents.z});
      // The cap takes over from a half extent of 0.2 upwards; a smallest half extent of 0.1 gets
      // 0.02.
      box->setMargin(std::min(kBoxMargin, 0.2f * smallest));
      return box;
    }
    case ColliderGeometry::Kind::Sphere:
      return std::make_unique<btSphereShape>(g.radius);
    case ColliderGeometry::Kind::Capsule:
      // Bullet takes the full distance between the cap centres, not the total height, hence twice
      // halfSegment.
      if (g.direction == 0) return std::make_unique<btCapsuleShapeX>(g.radius, 2 * g.halfSegment);
      if (g.direction == 2) return std::make_unique<btCapsuleShapeZ>(g.radius, 2 * g.halfSegment);
      return std::make_unique<btCapsuleShape>(g.radius, 2 * g.halfSegment);
  }
  return nullptr;
}

}  // namespace engine
