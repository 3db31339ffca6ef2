#pragma once

#include "engine/math/Mathf.h"

namespace engine {

// Linear RGBA, each channel nominally in [0, 1].
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  // Gives transparent black, the same as clear(); the constructor below defaults to opaque
  // instead.
  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

  static constexpr Color white() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color red() { return {1.0f, 0.0f, 0.0f, 1.0f}; }
  static constexpr Color green() { return {0.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color blue() { return {0.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color yellow() { return {1.0f, 1.0f, 0.0f, 1.0f}; }
  static constexpr Color cyan() { return {0.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Color magenta() { return {1.0f, 0.0f, 1.0f, 1.0f}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1.0f}; }
  static constexpr Color grey() { return gray(); }
  static constexpr Color clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

  static Color Lerp(Color a, Color b, float t) {  // t clamped to [0, 1]
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static constexpr Color LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
  // The colour with alpha replaced.
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

constexpr Color operator+(Color a, Color b) {
  return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
constexpr Color operator-(Color a, Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
constexpr Color operator*(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
// Alpha is scaled too: white * 0.5 is a half-transparent grey. Use WithAlpha afterwards to keep
// the opacity.
constexpr Color operator*(Color c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a * s};
}
constexpr Color operator*(float s, Color c) {
  return c * s;
}
// No check for zero: s = 0 yields infinities or NaN.
constexpr Color operator/(Color c, float s) {
  return {c.r / s, c.g / s, c.b / s, c.a / s};
}
// Approximate: equal when the squared distance of the channels is below 1e-10.
bool operator==(Color a, Color b);
inline bool operator!=(Color a, Color b) {
  return !(a == b);
}

}  // namespace engine
