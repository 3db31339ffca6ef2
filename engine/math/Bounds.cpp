/*
 * Box arithmetic on a stored centre and half size. Queries derive the low and high corners from
 * those two values, and edits made on corners go back through SetMinMax, so there is no third
 * value to keep in step. Corners are not sorted: a box with a negative extent contains no point.
 */
#include "engine/math/Bounds.h"

#include "engine/math/Mathf.h"

namespace engine {

void Bounds::SetMinMax(Vector3 min, Vector3 max) {
  // The centre uses the new extents, so they come first: 2 to 6 gives extents 2, then centre 4.
  extents = (max - min) * 0.5f;
  center = min + extents;
}

bool Bounds::Contains(Vector3 point) const {
  const Vector3 lo = min();
  const Vector3 hi = max();
  return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
         point.z >= lo.z && point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const {
  const Vector3 lo = min(), hi = max();
  const Vector3 otherLo = other.min(), otherHi = other.max();
  return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
         lo.z <= otherHi.z && hi.z >= otherLo.z;
}

void Bounds::Encapsulate(Vector3 point) {
  SetMinMax(Vector3::Min(min(), point), Vector3::Max(max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
  // Two opposite corners are enough because both boxes are axis-aligned.
  Encapsulate(other.center - other.extents);
  Encapsulate(other.center + other.extents);
}

void Bounds::Expand(float amount) {
  extents += Vector3::one() * (amount * 0.5f);
}

void Bounds::Expand(Vector3 amount) {
  extents += amount * 0.5f;
}

Vector3 Bounds::ClosestPoint(Vector3 point) const {
  const Vector3 lo = min(), hi = max();
  return {Mathf::Clamp(point.x, lo.x, hi.x), Mathf::Clamp(point.y, lo.y, hi.y),
          Mathf::Clamp(point.z, lo.z, hi.z)};
}

float Bounds::SqrDistance(Vector3 point) const {
  return (ClosestPoint(point) - point).sqrMagnitude();
}

float OverlapVolume(const Bounds& a, const Bounds& b) {
  const Vector3 lo = Vector3::Max(a.min(), b.min());
  const Vector3 hi = Vector3::Min(a.max(), b.max());
  const Vector3 d = hi - lo;
  // Test each axis before multiplying: two negative sides would give a positive product.
  if (d.x <= 0.0f || d.y <= 0.0f || d.z <= 0.0f) return 0.0f;
  return d.x * d.y * d.z;
}

bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}

}  // namespace engine
