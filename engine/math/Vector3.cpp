/*
 * The Vector3 operations that need square roots, trigonometry or Mathf, plus a spring for smooth
 * following. They keep no state here: SmoothDamp carries its motion between calls in the caller's
 * currentVelocity.
 */
#include "engine/math/Vector3.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

float Vector3::magnitude() const {
  return std::sqrt(sqrMagnitude());
}

Vector3 Vector3::normalized() const {
  const float length = magnitude();
  return length > 1e-5f ? *this / length : zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) {
  return (a - b).magnitude();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
  const Vector3 delta = target - current;
  const float distance = delta.magnitude();
  if (distance <= maxDistanceDelta || distance == 0.0f) return target;
  return current + delta / distance * maxDistanceDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
  // The cross product is normal to the plane of the turn; its side relative to axis picks the
  // sign, and the length of axis has no effect on the angle.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
  const float sqr = v.sqrMagnitude();
  if (sqr <= maxLength * maxLength) return v;
  return v / std::sqrt(sqr) * maxLength;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
  const float sqr = onNormal.sqrMagnitude();
  if (sqr < 1e-15f) return zero();
  // Dividing by the squared length means onNormal need not be a unit vector: (3, 4, 0) on (2, 0,
  // 0) scales by 6 / 4 and gives (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sqr);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
  // A zero normal projects to zero, so v comes back unchanged.
  return v - Project(v, planeNormal);
}

Vector3 Vector3::Min(Vector3 a, Vector3 b) {
  return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
}

Vector3 Vector3::Max(Vector3 a, Vector3 b) {
  return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
}

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal) {
  return direction - 2.0f * Dot(direction, normal) * normal;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime) {
  // Written as a negation so that NaN is caught too; the velocity is left as it was.
  if (!(deltaTime > 0.0f)) return current;
  // The floor keeps omega finite, at no more than 20000.
  smoothTime = Mathf::Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // Kept because target is about to be replaced, and the overshoot test needs the real one.
  const Vector3 originalTo = target;
  const Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  // Shifts the goal to match the clamped change, so a distant target pulls no harder than one at
  // the limit.
  target = current - change;
  const Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  Vector3 output = target + (change + temp) * exp;
  // Past the target on a long frame: land on it and stop there.
  if (Dot(originalTo - current, output - originalTo) > 0.0f) {
    output = originalTo;
    currentVelocity = Vector3::zero();
  }
  return output;
}

}  // namespace engine
