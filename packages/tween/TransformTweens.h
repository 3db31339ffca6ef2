#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "packages/tween/Tween.h"

// Tweens of a transform. Each is owned by the transform, so it dies with its game object, and
// Kill(transform) or Kill(gameObject) finds it. Rotations take the shortest way.
namespace tween {

Tween Move(engine::Transform& transform, engine::Vector3 to, float duration);
Tween LocalMove(engine::Transform& transform, engine::Vector3 to, float duration);
// One axis of the local position; the other two are left as they are at each step.
Tween LocalMoveX(engine::Transform& transform, float to, float duration);
Tween LocalMoveY(engine::Transform& transform, float to, float duration);
Tween LocalMoveZ(engine::Transform& transform, float to, float duration);

// The local scale, uniformly or on one axis.
Tween Scale(engine::Transform& transform, engine::Vector3 to, float duration);
Tween Scale(engine::Transform& transform, float to, float duration);
Tween ScaleX(engine::Transform& transform, float to, float duration);
Tween ScaleY(engine::Transform& transform, float to, float duration);
Tween ScaleZ(engine::Transform& transform, float to, float duration);

// The world rotation; Euler targets are degrees in the engine order.
Tween Rotate(engine::Transform& transform, engine::Quaternion to, float duration);
Tween Rotate(engine::Transform& transform, engine::Vector3 toEuler, float duration);
Tween LocalRotate(engine::Transform& transform, engine::Quaternion to, float duration);
Tween LocalRotate(engine::Transform& transform, engine::Vector3 toEuler, float duration);

}  // namespace tween
