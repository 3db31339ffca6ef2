/*
 * A 2-D float vector passed by value, with constexpr arithmetic defined here and the operations
 * needing square roots or Mathf declared for the source file. Equality is approximate, while the
 * other operators work on exact components.
 */
#pragma once

namespace engine {

// Only declared, because Vector3.h includes this header; the converting constructor is therefore
// defined in the source file, where Vector3 is complete.
struct Vector3;

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}
  // Drops z.
  explicit Vector2(const Vector3& v);

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  // Indices past the end read and write y; negative ones x.
  float& operator[](int i) { return i <= 0 ? x : y; }
  float operator[](int i) const { return i <= 0 ? x : y; }

  float magnitude() const;
  // Needs no square root, so prefer it for comparing lengths, with the limit squared as well.
  constexpr float sqrMagnitude() const { return x * x + y * y; }
  // Zero for vectors shorter than 1e-5.
  Vector2 normalized() const;
  void Normalize() { *this = normalized(); }

  // The comma expression updates both components in order and then yields *this, which keeps the
  // body a single return statement.
  constexpr Vector2& operator+=(Vector2 v) { return x += v.x, y += v.y, *this; }
  constexpr Vector2& operator-=(Vector2 v) { return x -= v.x, y -= v.y, *this; }
  constexpr Vector2& operator*=(float s) { return x *= s, y *= s, *this; }
  // The divisor is not checked: zero gives infinities or NaN, so callers test the length first, as
  // normalized() does.
  constexpr Vector2& operator/=(float s) { return x /= s, y /= s, *this; }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b);
  static Vector2 Lerp(Vector2 a, Vector2 b, float t);  // t clamped to [0, 1]
  // A t outside [0, 1] extrapolates along the line: from (0, 0) to (10, 0), t = 1.5 gives (15, 0).
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // Returns target itself once it is within maxDistanceDelta, so repeated calls arrive exactly
  // instead of oscillating around it.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta);
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Returns 0 when either vector is zero, as no angle is defined there.
  static float Angle(Vector2 from, Vector2 to);  // degrees in [0, 180]
  // Degrees in [-180, 180], positive counter-clockwise (from +x towards +y).
  static float SignedAngle(Vector2 from, Vector2 to);
  static Vector2 ClampMagnitude(Vector2 v, float maxLength);
  static Vector2 Min(Vector2 a, Vector2 b);
  static Vector2 Max(Vector2 a, Vector2 b);
  static Vector2 Reflect(Vector2 direction, Vector2 normal);  // normal of unit length
  // A quarter turn counter-clockwise, length kept: (1, 0) becomes (0, 1).
  static constexpr Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
};

constexpr Vector2 operator+(Vector2 a, Vector2 b) {
  return {a.x + b.x, a.y + b.y};
}
constexpr Vector2 operator-(Vector2 a, Vector2 b) {
  return {a.x - b.x, a.y - b.y};
}
constexpr Vector2 operator-(Vector2 v) {
  return {-v.x, -v.y};
}
constexpr Vector2 operator*(Vector2 v, float s) {
  return {v.x * s, v.y * s};
}
constexpr Vector2 operator*(float s, Vector2 v) {
  return {v.x * s, v.y * s};
}
constexpr Vector2 operator/(Vector2 v, float s) {
  return {v.x / s, v.y / s};
}
// Approximate: equal when the squared distance is below 1e-10.
constexpr bool operator==(Vector2 a, Vector2 b) {
  // Roughly a distance of 1e-5, whatever the size of the vectors. It is not transitive: a may
  // equal b and b equal c while a differs from c, so do not use it for hashing or as a key.
  return (a - b).sqrMagnitude() < 1e-10f;
}
constexpr bool operator!=(Vector2 a, Vector2 b) {
  return !(a == b);
}

}  // namespace engine
