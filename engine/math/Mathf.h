#pragma once

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

namespace engine::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float (a denormal), so Approximately's floor is 8 of these.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

inline float Abs(float f) {
  return std::fabs(f);
}
inline int32_t Abs(int32_t i) {
  return i < 0 ? -i : i;
}
// Sign(0) is 1: callers use it as a direction, never as a zero test.
inline float Sign(float f) {
  return f >= 0.0f ? 1.0f : -1.0f;
}
inline float Min(float a, float b) {
  return a < b ? a : b;
}
inline int32_t Min(int32_t a, int32_t b) {
  return a < b ? a : b;
}
float Min(std::initializer_list<float> values);      // 0 for an empty list
int32_t Min(std::initializer_list<int32_t> values);  // 0 for an empty list
inline float Max(float a, float b) {
  return a > b ? a : b;
}
inline int32_t Max(int32_t a, int32_t b) {
  return a > b ? a : b;
}
float Max(std::initializer_list<float> values);
int32_t Max(std::initializer_list<int32_t> values);
inline float Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
inline int32_t Clamp(int32_t value, int32_t min, int32_t max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}
inline float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}

// t clamped to [0, 1]
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
float InverseLerp(float a, float b, float value);  // clamped; 0 when a == b
float LerpAngle(float a, float b, float t);        // degrees, along the shorter way
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothStep(float from, float to, float t);

// Critically damped spring towards target; never overshoots it. smoothTime floors at 0.0001;
// a deltaTime <= 0 leaves current and the velocity untouched.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime);
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime);

float DeltaAngle(float current, float target);  // in (-180, 180]
float Repeat(float t, float length);            // in [0, length)
float PingPong(float t, float length);          // 0 -> length -> 0 ...
bool Approximately(float a, float b);

// half to even
inline float Round(float f) {
  return std::nearbyint(f);
}
inline int32_t RoundToInt(float f) {
  return static_cast<int32_t>(Round(f));
}
inline float Floor(float f) {
  return std::floor(f);
}
inline int32_t FloorToInt(float f) {
  return static_cast<int32_t>(std::floor(f));
}
inline float Ceil(float f) {
  return std::ceil(f);
}
inline int32_t CeilToInt(float f) {
  return static_cast<int32_t>(std::ceil(f));
}
inline float Sqrt(float f) {
  return std::sqrt(f);
}
float Pow(float f, float p);
float Exp(float power);
float Log(float f);
float Log(float f, float base);
float Log10(float f);
// Radians for the trigonometric functions, as the standard library has them.
float Sin(float f);
float Cos(float f);
float Tan(float f);
float Asin(float f);
float Acos(float f);
float Atan(float f);
float Atan2(float y, float x);

int32_t ClosestPowerOfTwo(int32_t value);  // ties go up; values <= 1 give 1
int32_t NextPowerOfTwo(int32_t value);     // smallest power of two >= value; values <= 1 give 1
bool IsPowerOfTwo(int32_t value);

}  // namespace engine::Mathf
