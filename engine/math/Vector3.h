#pragma once

#include "engine/math/Vector2.h"

namespace engine {

// Left-handed, y up: +x right, +y up, +z forward.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}
  constexpr Vector3(float x, float y) : x(x), y(y) {}
  explicit constexpr Vector3(Vector2 v, float z = 0.0f) : x(v.x), y(v.y), z(z) {}

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vector3 left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vector3 back() { return {0.0f, 0.0f, -1.0f}; }

  // Indices past the end read and write z; negative ones x.
  float& operator[](int i) { return i <= 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i <= 0 ? x : (i == 1 ? y : z); }

  float magnitude() const;
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  // Zero for vectors shorter than 1e-5.
  Vector3 normalized() const;
  void Normalize() { *this = normalized(); }

  constexpr Vector3& operator+=(Vector3 v) { return x += v.x, y += v.y, z += v.z, *this; }
  constexpr Vector3& operator-=(Vector3 v) { return x -= v.x, y -= v.y, z -= v.z, *this; }
  constexpr Vector3& operator*=(float s) { return x *= s, y *= s, z *= s, *this; }
  constexpr Vector3& operator/=(float s) { return x /= s, y /= s, z /= s, *this; }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Cross(right, up) == forward, Cross(up, forward) == right.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b);
  static Vector3 Lerp(Vector3 a, Vector3 b, float t);  // t clamped to [0, 1]
  static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta);
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Angle(Vector3 from, Vector3 to);  // degrees in [0, 180]; 0 for a zero vector
  // Degrees in [-180, 180], positive when turning from -> to is clockwise seen from the tip of
  // axis (so SignedAngle(forward, right, up) is +90, as Euler(0, 90, 0) turns).
  static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
  static Vector3 ClampMagnitude(Vector3 v, float maxLength);
  static Vector3 Project(Vector3 v, Vector3 onNormal);  // zero for a zero normal
  static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal);
  static Vector3 Min(Vector3 a, Vector3 b);
  static Vector3 Max(Vector3 a, Vector3 b);
  static Vector3 Reflect(Vector3 direction, Vector3 normal);  // normal of unit length
  // The critically damped spring of Mathf::SmoothDamp on the whole vector: the change is clamped
  // by length to maxSpeed * smoothTime and the result never passes the target.
  static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity,
                            float smoothTime, float maxSpeed, float deltaTime);
};

constexpr Vector3 operator+(Vector3 a, Vector3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
constexpr Vector3 operator-(Vector3 a, Vector3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
constexpr Vector3 operator-(Vector3 v) {
  return {-v.x, -v.y, -v.z};
}
constexpr Vector3 operator*(Vector3 v, float s) {
  return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator*(float s, Vector3 v) {
  return {v.x * s, v.y * s, v.z * s};
}
constexpr Vector3 operator/(Vector3 v, float s) {
  return {v.x / s, v.y / s, v.z / s};
}
// Approximate: equal when the squared distance is below 1e-10.
constexpr bool operator==(Vector3 a, Vector3 b) {
  return (a - b).sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(Vector3 a, Vector3 b) {
  return !(a == b);
}

}  // namespace engine
