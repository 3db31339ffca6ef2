/*
 * The Vector2 operations that need square roots, trigonometry or Mathf; the simple arithmetic
 * stays inline in the header.
 */
#include "engine/math/Vector2.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

Vector2::Vector2(const Vector3& v) : x(v.x), y(v.y) {}

float Vector2::magnitude() const {
  return std::sqrt(sqrMagnitude());
}

Vector2 Vector2::normalized() const {
  const float length = magnitude();
  return length > 1e-5f ? *this / length : zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) {
  return (a - b).magnitude();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
  const Vector2 delta = target - current;
  const float distance = delta.magnitude();
  // The zero test matters when the delta is negative: it avoids dividing by a zero distance.
  // Otherwise a negative delta moves away from target.
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + delta / distance * maxDistanceDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1 or -1, where acos would return NaN, hence the clamp.
  return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
  // The sign comes from the z of the 3-D cross product, positive when to lies counter-clockwise of
  // from.
  return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  // Zero vectors always leave here, so the division below never sees a zero length.
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

Vector2 Vector2::Min(Vector2 a, Vector2 b) {
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)};
}
Vector2 Vector2::Max(Vector2 a, Vector2 b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)};
}

Vector2 Vector2::Reflect(Vector2 direction, Vector2 normal) {
  // For example, (1, -1) against normal (0, 1) has dot -1 and gives (1, 1).
  return direction - 2.0f * Dot(direction, normal) * normal;
}

}  // namespace engine
