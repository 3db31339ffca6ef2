#pragma once

#include <cmath>

#include "engine/math/Vector3.h"

namespace engine {

// A rotation as a unit quaternion. Angles at this API are degrees. Euler angles use the engine
// order: rotate about z, then about x, then about y (q = qy * qx * qz).
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 euler);
  // Each angle in [0, 360). Round-trips Euler as a rotation; at the x = +-90 poles the whole
  // turn about the vertical goes to y and z reads 0.
  Vector3 eulerAngles() const;
  // eulerAngles().y alone, without the work for x and z.
  float eulerAngleY() const;
  // eulerAngles().z alone, bit for bit.
  float eulerAngleZ() const;
  void SetEulerAngles(Vector3 euler) { *this = Euler(euler); }

  // A zero axis gives the identity.
  static Quaternion AngleAxis(float angle, Vector3 axis);
  // angle in [0, 360]; the axis is +x for (near) identity rotations.
  void ToAngleAxis(float& angle, Vector3& axis) const;

  // Rotation whose forward is `forward` and whose up is as close to `upwards` as it can be.
  // A zero forward gives the identity; a forward parallel to upwards turns the plain forward
  // onto it by the shortest arc (so right stays right when looking straight up or down).
  static Quaternion LookRotation(Vector3 forward, Vector3 upwards = Vector3::up());
  void SetLookRotation(Vector3 view, Vector3 up = Vector3::up()) { *this = LookRotation(view, up); }
  // Shortest arc taking from onto to; a zero vector gives the identity.
  static Quaternion FromToRotation(Vector3 from, Vector3 to);
  void SetFromToRotation(Vector3 from, Vector3 to) { *this = FromToRotation(from, to); }

  static Quaternion Inverse(Quaternion q);  // identity for a zero quaternion
  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Angle(Quaternion a, Quaternion b);  // degrees in [0, 180]

  static Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped; shortest way
  static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
  static Quaternion Lerp(Quaternion a, Quaternion b, float t);  // t clamped; normalized
  static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
  // Turns from towards to by at most maxDegreesDelta, never past it; a negative delta turns
  // away, up to the opposite rotation (180 degrees from to).
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

  // Identity for a (near) zero quaternion.
  static Quaternion Normalize(Quaternion q) {
    const float length = std::sqrt(Dot(q, q));
    if (length < 1e-6f) return identity();
    const float s = 1.0f / length;
    return {q.x * s, q.y * s, q.z * s, q.w * s};
  }
  Quaternion normalized() const { return Normalize(*this); }
  void Normalize() { *this = Normalize(*this); }
};

// Composition: (a * b) rotates by b first, then by a.
inline Quaternion operator*(Quaternion a, Quaternion b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}
// Rotates v.
inline Vector3 operator*(Quaternion q, Vector3 v) {
  const Vector3 u{q.x, q.y, q.z};
  const Vector3 t = 2.0f * Vector3::Cross(u, v);
  return v + q.w * t + Vector3::Cross(u, t);
}
// Approximate and sign blind: q and -q are the same rotation, so equal when |Dot| > 1 - 1e-6.
bool operator==(Quaternion a, Quaternion b);
inline bool operator!=(Quaternion a, Quaternion b) {
  return !(a == b);
}

}  // namespace engine
