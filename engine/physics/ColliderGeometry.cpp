/*
 * Turns a collider's local shape into world terms in two independent parts. ScaleGeometry folds
 * the object's scale into the sizes, and GeometryPose finds where the centre lands and how it is
 * turned. GeometryBounds then needs both results: the scaled shape plus that position and
 * rotation.
 */
#include "engine/physics/ColliderGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/ChainPoint.h"

namespace engine {
namespace {

constexpr float kSmallest = 1e-5f;

Vector3 Abs(Vector3 v) {
  return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

Vector3 Axis(int direction) {
  if (direction == 0) return Vector3::right();
  if (direction == 2) return Vector3::forward();
  return Vector3::up();
}

}  // namespace

// Signs are dropped from scale and sizes, so a mirrored object gets the same shape as an
// unmirrored one.
ScaledGeometry ScaleGeometry(const ColliderGeometry& geometry, Vector3 scale) {
  const Vector3 s = Abs(scale);
  ScaledGeometry out;
  out.kind = geometry.kind;
  // Clamped because it indexes the scale vector below.
  out.direction = std::clamp(geometry.direction, 0, 2);
  switch (geometry.kind) {
    case ColliderGeometry::Kind::Box:
      out.halfExtents = Vector3::Scale(Abs(geometry.size), s) * 0.5f;
      out.degenerate = out.halfExtents.x < kSmallest || out.halfExtents.y < kSmallest ||
                       out.halfExtents.z < kSmallest;
      break;
    case ColliderGeometry::Kind::Sphere:
      // A sphere can't become an ellipsoid, so the largest axis scale wins: radius 0.5 under (1,
      // 2, 3) gives 1.5.
      out.radius = std::fabs(geometry.radius) * std::max({s.x, s.y, s.z});
      out.degenerate = out.radius < kSmallest || std::min({s.x, s.y, s.z}) < kSmallest;
      break;
    case ColliderGeometry::Kind::Capsule: {
      const float along = s[out.direction];
      const float across = std::max(s[(out.direction + 1) % 3], s[(out.direction + 2) % 3]);
      out.radius = std::fabs(geometry.radius) * across;
      // The height never drops below the diameter, which keeps halfSegment from going negative.
      // With direction 1, radius 0.5, height 2 and scale (1, 3, 2), the radius is 1, the height 6
      // and halfSegment 2; with scale (2, 0.5, 2) halfSegment is 0, leaving a sphere.
      const float height = std::max(std::fabs(geometry.height) * along, 2.0f * out.radius);
      out.halfSegment = height * 0.5f - out.radius;
      out.degenerate = out.radius < kSmallest || along < kSmallest;
      break;
    }
  }
  return out;
}

Bounds GeometryBounds(const ScaledGeometry& shape, Vector3 worldCenter, Quaternion rotation) {
  Vector3 extents;
  switch (shape.kind) {
    case ColliderGeometry::Kind::Box: {
      // Each world axis gets the reach of the three rotated half axes.
      const Vector3 ax = Abs(rotation * Vector3::right()) * shape.halfExtents.x;
      const Vector3 ay = Abs(rotation * Vector3::up()) * shape.halfExtents.y;
      const Vector3 az = Abs(rotation * Vector3::forward()) * shape.halfExtents.z;
      extents = ax + ay + az;
      break;
    }
    case ColliderGeometry::Kind::Sphere:
      extents = Vector3::one() * shape.radius;
      break;
    case ColliderGeometry::Kind::Capsule:
      // The box around the segment between the cap centres, grown by the radius on every side.
      extents =
          Abs(rotation * Axis(shape.direction)) * shape.halfSegment + Vector3::one() * shape.radius;
      break;
  }
  Bounds b;
  b.center = worldCenter;
  b.extents = extents;
  return b;
}

void GeometryPose(const ColliderGeometry& geometry, const Transform& transform, Vector3& position,
                  Quaternion& rotation) {
  position = transform.TransformPoint(geometry.center);
  rotation = transform.rotation();
}

void GeometryPose(const ColliderGeometry& geometry, const Transform& transform, ChainPoint& centre,
                  Vector3& position, Quaternion& rotation) {
  position = centre.Carry(transform, geometry.center);
  rotation = transform.rotation();
}

}  // namespace engine
