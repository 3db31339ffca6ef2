/*
 * A four-component float vector with constexpr arithmetic inline and the square-root and Mathf
 * operations left to the source file. Lengths, dot products and comparisons count w like the other
 * three components, so a point or direction stored here with a w is measured in four dimensions.
 */
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
  constexpr Vector4(float x, float y, float z) : x(x), y(y), z(z) {}
  // Explicit, so a Vector3 never turns into a Vector4 unnoticed; w is 0 unless given, and a caller
  // wanting a homogeneous point must pass 1.
  explicit constexpr Vector4(Vector3 v, float w = 0.0f) : x(v.x), y(v.y), z(v.z), w(w) {}
  // Leaves z and w at their default of 0.
  explicit constexpr Vector4(Vector2 v) : x(v.x), y(v.y) {}

  // Drops w without dividing by it, so a projected homogeneous point needs its divide done
  // separately.
  constexpr Vector3 xyz() const { return {x, y, z}; }
  constexpr Vector2 xy() const { return {x, y}; }

  static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }

  // Indices past the end read and write w; negative ones x.
  float& operator[](int i) { return i <= 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i <= 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  float magnitude() const;
  // Includes w: (0, 3, 0, 4) gives 25, a length of 5.
  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  // Zero for vectors shorter than 1e-5.
  Vector4 normalized() const;
  void Normalize() { *this = normalized(); }

  constexpr Vector4& operator+=(Vector4 v) { return x += v.x, y += v.y, z += v.z, w += v.w, *this; }
  constexpr Vector4& operator-=(Vector4 v) { return x -= v.x, y -= v.y, z -= v.z, w -= v.w, *this; }
  constexpr Vector4& operator*=(float s) { return x *= s, y *= s, z *= s, w *= s, *this; }
  // No check for zero, which yields infinities or NaN as in ordinary float division.
  constexpr Vector4& operator/=(float s) { return x /= s, y /= s, z /= s, w /= s, *this; }

  static constexpr float Dot(Vector4 a, Vector4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(Vector4 a, Vector4 b);
  static Vector4 Lerp(Vector4 a, Vector4 b, float t);  // t clamped to [0, 1]
  // Does not clamp t, so values outside [0, 1] run past the end points; w is blended along with
  // the rest.
  static constexpr Vector4 LerpUnclamped(Vector4 a, Vector4 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
  }
  // A negative delta moves away from target, except when current is already there.
  static Vector4 MoveTowards(Vector4 current, Vector4 target, float maxDistanceDelta);
  static constexpr Vector4 Scale(Vector4 a, Vector4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  // Gives zero when onNormal is zero or nearly so.
  static Vector4 Project(Vector4 v, Vector4 onNormal);
  static Vector4 Min(Vector4 a, Vector4 b);
  static Vector4 Max(Vector4 a, Vector4 b);
};

constexpr Vector4 operator+(Vector4 a, Vector4 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(Vector4 a, Vector4 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator-(Vector4 v) {
  return {-v.x, -v.y, -v.z, -v.w};
}
constexpr Vector4 operator*(Vector4 v, float s) {
  return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, Vector4 v) {
  return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(Vector4 v, float s) {
  return {v.x / s, v.y / s, v.z / s, v.w / s};
}
// Approximate: equal when the squared distance is below 1e-10.
constexpr bool operator==(Vector4 a, Vector4 b) {
  // A tolerance in four dimensions: vectors that differ only in w by 0.001 have a squared distance
  // of 1e-6 and are unequal.
  return (a - b).sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(Vector4 a, Vector4 b) {
  return !(a == b);
}

}  // namespace engine
