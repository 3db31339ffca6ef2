/*
 * Holds the arithmetic for each kind of value a tween can animate: blending two values, finding a
 * relative end, and finding where a later incremental turn starts. The overloads share names and
 * shapes, so a tween template can call them without knowing its type. No state is kept.
 */
#include "packages/tween/TweenValue.h"

namespace tween::values {
namespace {

// Hands back the endpoints untouched, as a + (b - a) * t can round to something beside b at t = 1.
// Any other t takes `mid`, even below 0 or above 1, so an overshooting ease keeps its overshoot.
template <class T>
T Pinned(T a, T b, float t, T mid) {
  if (t == 0.0f) return a;
  if (t == 1.0f) return b;
  return mid;
}

}  // namespace

float Interpolate(float a, float b, float t) {
  return Pinned(a, b, t, a + (b - a) * t);
}
engine::Vector2 Interpolate(engine::Vector2 a, engine::Vector2 b, float t) {
  return Pinned(a, b, t, engine::Vector2::LerpUnclamped(a, b, t));
}
engine::Vector3 Interpolate(engine::Vector3 a, engine::Vector3 b, float t) {
  return Pinned(a, b, t, engine::Vector3::LerpUnclamped(a, b, t));
}
engine::Color Interpolate(engine::Color a, engine::Color b, float t) {
  return Pinned(a, b, t, engine::Color::LerpUnclamped(a, b, t));
}
engine::Quaternion Interpolate(engine::Quaternion a, engine::Quaternion b, float t) {
  return Pinned(a, b, t, engine::Quaternion::SlerpUnclamped(a, b, t));
}

float Offset(float start, float by) {
  return start + by;
}
engine::Vector2 Offset(engine::Vector2 start, engine::Vector2 by) {
  return start + by;
}
engine::Vector3 Offset(engine::Vector3 start, engine::Vector3 by) {
  return start + by;
}
engine::Color Offset(engine::Color start, engine::Color by) {
  return start + by;
}
// `by` is multiplied on the right, so it turns about the start's own axes; normalizing takes out
// rounding drift.
engine::Quaternion Offset(engine::Quaternion start, engine::Quaternion by) {
  return (start * by).normalized();
}

// Start 2, end 5 and turns 2 give 2 + 3 * 2 = 8.
float Advance(float start, float end, int turns) {
  return turns == 0 ? start : start + (end - start) * static_cast<float>(turns);
}
engine::Vector2 Advance(engine::Vector2 start, engine::Vector2 end, int turns) {
  return turns == 0 ? start : start + (end - start) * static_cast<float>(turns);
}
engine::Vector3 Advance(engine::Vector3 start, engine::Vector3 end, int turns) {
  return turns == 0 ? start : start + (end - start) * static_cast<float>(turns);
}
engine::Color Advance(engine::Color start, engine::Color end, int turns) {
  return turns == 0 ? start : start + (end - start) * static_cast<float>(turns);
}
engine::Quaternion Advance(engine::Quaternion start, engine::Quaternion end, int turns) {
  if (turns == 0) return start;
  // The turn of one loop, taken `turns` times about the same axis.
  const engine::Quaternion step = engine::Quaternion::Inverse(start) * end;
  float angle = 0.0f;
  engine::Vector3 axis;
  step.ToAngleAxis(angle, axis);
  // A step of 90 degrees with turns 3 becomes a single turn of 270 degrees from start.
  return (start * engine::Quaternion::AngleAxis(angle * static_cast<float>(turns), axis))
      .normalized();
}

}  // namespace tween::values
