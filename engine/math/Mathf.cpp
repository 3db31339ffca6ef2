#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine::Mathf {

float Min(std::initializer_list<float> values) {
  return values.size() == 0 ? 0.0f : std::min(values);
}
int32_t Min(std::initializer_list<int32_t> values) {
  return values.size() == 0 ? 0 : std::min(values);
}
float Max(std::initializer_list<float> values) {
  return values.size() == 0 ? 0.0f : std::max(values);
}
int32_t Max(std::initializer_list<int32_t> values) {
  return values.size() == 0 ? 0 : std::max(values);
}

float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}
float LerpAngle(float a, float b, float t) {
  return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
  if (Abs(target - current) <= maxDelta) return target;
  // A negative maxDelta moves away from target.
  return current + Sign(target - current) * maxDelta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  // Within reach the caller's own target is returned; otherwise the result stays on current's
  // turn. From 350 to 10 with a step of 5, delta is 20 and the result 355.
  if (-maxDelta < delta && delta < maxDelta) return target;
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // This cubic has zero slope at both ends: t = 0.25 becomes 0.15625.
  t = t * t * (3.0f - 2.0f * t);
  return from + (to - from) * t;
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                 float maxSpeed, float deltaTime) {
  // Written as a negation so that NaN is rejected too.
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = Max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // A rational approximation of e^-x. It stays between 0 and 1 for positive x, so long frames
  // decay instead of blowing up.
  const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  // The overshoot test below needs the caller's target, since target is about to be pulled within
  // maxChange of current.
  const float originalTo = target;
  const float maxChange = maxSpeed * smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  target = current - change;
  const float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // The spring can step past the target on a long frame: land on it and stop there.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    currentVelocity = 0.0f;
  }
  return output;
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
  // The target is moved to the turn nearest current, so the spring takes the shorter way and the
  // result may leave 0 to 360.
  return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime,
                    maxSpeed, deltaTime);
}

float DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // From 10 to 350 the repeat gives 340, which becomes -20. Exactly 180 stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Repeat(float t, float length) {
  if (!(length > 0.0f)) return 0.0f;
  // floor, unlike fmod, brings negatives into range: -30 with length 360 gives 330.
  const float r = t - std::floor(t / length) * length;
  // Rounding can land exactly on length for tiny negative t.
  return r >= length || r < 0.0f ? 0.0f : r;
}

float PingPong(float t, float length) {
  // One full cycle is there and back: t = 5 with length 3 gives 3 - 2 = 1.
  t = Repeat(t, length * 2.0f);
  return length - Abs(t - length);
}

bool Approximately(float a, float b) {
  // The tolerance is relative, so next to zero it nearly vanishes: 0 and 1e-7 are not
  // approximately equal.
  return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Pow(float f, float p) {
  return std::pow(f, p);
}
float Exp(float power) {
  return std::exp(power);
}
float Log(float f) {
  return std::log(f);
}
float Log(float f, float base) {
  return std::log(f) / std::log(base);
}
float Log10(float f) {
  return std::log10(f);
}
float Sin(float f) {
  return std::sin(f);
}
float Cos(float f) {
  return std::cos(f);
}
float Tan(float f) {
  return std::tan(f);
}
float Asin(float f) {
  return std::asin(f);
}
float Acos(float f) {
  return std::acos(f);
}
float Atan(float f) {
  return std::atan(f);
}
float Atan2(float y, float x) {
  return std::atan2(y, x);
}

int32_t NextPowerOfTwo(int32_t value) {
  // Stops at 2^30, the largest power of two an int32_t holds; larger values get 2^30 back.
  int32_t p = 1;
  while (p < value && p < (1 << 30)) p <<= 1;
  return p;
}

int32_t ClosestPowerOfTwo(int32_t value) {
  if (value <= 1) return 1;
  const int32_t above = NextPowerOfTwo(value);
  // True for exact powers and for values beyond 2^30.
  if (above <= value) return above;
  const int32_t below = above >> 1;
  // 5 is 1 from 4 and 3 from 8, giving 4; 6 is 2 from both, giving 8.
  return value - below < above - value ? below : above;
}

bool IsPowerOfTwo(int32_t value) {
  // value & (value - 1) clears the lowest set bit: 8 & 7 is 0, but 6 & 5 is 4.
  return value > 0 && (value & (value - 1)) == 0;
}

}  // namespace engine::Mathf
