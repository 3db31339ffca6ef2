#pragma once

#include <concepts>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace tween {

// The kinds of value a tween can animate.
template <class T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, engine::Vector2> ||
    std::same_as<T, engine::Vector3> || std::same_as<T, engine::Color> ||
    std::same_as<T, engine::Quaternion>;

// How the tweens combine each kind of value. Interpolation returns a and b exactly at 0 and 1,
// so a tween lands on its end value without rounding; rotations go the shortest way.
namespace values {

float Interpolate(float a, float b, float t);
engine::Vector2 Interpolate(engine::Vector2 a, engine::Vector2 b, float t);
engine::Vector3 Interpolate(engine::Vector3 a, engine::Vector3 b, float t);
engine::Color Interpolate(engine::Color a, engine::Color b, float t);
engine::Quaternion Interpolate(engine::Quaternion a, engine::Quaternion b, float t);

// The end of a relative tween: start moved by `by` (for rotations: turned by `by`).
float Offset(float start, float by);
engine::Vector2 Offset(engine::Vector2 start, engine::Vector2 by);
engine::Vector3 Offset(engine::Vector3 start, engine::Vector3 by);
engine::Color Offset(engine::Color start, engine::Color by);
engine::Quaternion Offset(engine::Quaternion start, engine::Quaternion by);

// Where turn `turns` of an incremental loop starts: start plus turns times the change.
float Advance(float start, float end, int turns);
engine::Vector2 Advance(engine::Vector2 start, engine::Vector2 end, int turns);
engine::Vector3 Advance(engine::Vector3 start, engine::Vector3 end, int turns);
engine::Color Advance(engine::Color start, engine::Color end, int turns);
engine::Quaternion Advance(engine::Quaternion start, engine::Quaternion end, int turns);

}  // namespace values
}  // namespace tween
