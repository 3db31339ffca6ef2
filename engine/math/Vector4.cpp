/*
 * The Vector4 operations that need a square root or Mathf, treating w as a fourth ordinary
 * component throughout.
 */
#include "engine/math/Vector4.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Vector4::magnitude() const {
  return std::sqrt(sqrMagnitude());
}

Vector4 Vector4::normalized() const {
  const float length = magnitude();
  // The cutoff avoids dividing by a zero or tiny length, which would magnify rounding noise into a
  // direction.
  return length > 1e-5f ? *this / length : zero();
}

float Vector4::Distance(Vector4 a, Vector4 b) {
  return (a - b).magnitude();
}

Vector4 Vector4::Lerp(Vector4 a, Vector4 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector4 Vector4::MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta) {
  const Vector4 delta = target - current;
  const float distance = delta.magnitude();
  // The equality test still matters for a negative delta, where the first test fails at zero
  // distance and the division would give NaN.
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + delta / distance * maxDistanceDelta;
}

Vector4 Vector4::Project(Vector4 v, Vector4 onNormal) {
  const float sqr = onNormal.sqrMagnitude();
  if (sqr < 1e-15f) return zero();
  // The divisor is the squared length, so onNormal may have any length.
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector4 Vector4::Min(Vector4 a, Vector4 b) {
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z), Mathf::Min(a.w, b.w)};
}

Vector4 Vector4::Max(Vector4 a, Vector4 b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z), Mathf::Max(a.w, b.w)};
}

}  // namespace engine
