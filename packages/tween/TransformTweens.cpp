/*
 * Builds every transform tween from a getter and a setter for one property. Launch wraps the two
 * in a Tweener, registers it with the manager under the transform and returns its handle. The
 * one-axis forms go through LaunchAxis, which turns a vector property into a float one, and the
 * Euler forms convert to a quaternion and call their quaternion overload.
 */
#include "packages/tween/TransformTweens.h"

#include <memory>

#include "engine/core/Ref.h"
#include "packages/tween/TweenManager.h"

namespace tween {
namespace {

using engine::Quaternion;
using engine::Ref;
using engine::Transform;
using engine::Vector3;

// Callers name T, so `to` converts to it and only the types of the getter and setter are deduced.
template <class T, class Get, class Put>
Tween Launch(Transform& transform, Get get, Put put, T to, float duration) {
  // Both lambdas hold this reference by value and test it at each call. Once the transform is
  // gone, reading gives a default T and writing does nothing, so a late step cannot touch a dead
  // object.
  Ref<Transform> ref(transform);
  auto core = std::make_shared<Tweener<T>>([ref, get] { return ref ? get(*ref) : T{}; },
                                           [ref, put](T v) {
                                             if (ref) put(*ref, v);
                                           },
                                           to, duration);
  TweenManager::Get().Add(core, transform, transform);
  return Tween(core);
}

// One axis of a vector property, writing back the other two as they are now.
template <class Get, class Put>
Tween LaunchAxis(Transform& transform, int axis, Get get, Put put, float to, float duration) {
  return Launch<float>(
      transform, [get, axis](Transform& t) { return get(t)[axis]; },
      [get, put, axis](Transform& t, float v) {
        // Read afresh at each step so that tweens of different axes can run together: if a y tween
        // has just made the value (0, 3, 0), an x tween at 2 writes (2, 3, 0) and does not undo
        // it.
        Vector3 value = get(t);
        value[axis] = v;
        put(t, value);
      },
      to, duration);
}

// These four accessors give the whole-vector and the one-axis tweens the same way in and out of a
// property.
Vector3 LocalPositionOf(Transform& t) {
  return t.localPosition();
}
void PutLocalPosition(Transform& t, Vector3 v) {
  t.SetLocalPosition(v);
}
Vector3 LocalScaleOf(Transform& t) {
  return t.localScale();
}
void PutLocalScale(Transform& t, Vector3 v) {
  t.SetLocalScale(v);
}

}  // namespace

Tween Move(Transform& transform, Vector3 to, float duration) {
  return Launch<Vector3>(
      transform, [](Transform& t) { return t.position(); },
      [](Transform& t, Vector3 v) { t.SetPosition(v); }, to, duration);
}

Tween LocalMove(Transform& transform, Vector3 to, float duration) {
  return Launch<Vector3>(transform, LocalPositionOf, PutLocalPosition, to, duration);
}

// The axis is an index into the vector: 0 for x, 1 for y, 2 for z.
Tween LocalMoveX(Transform& transform, float to, float duration) {
  return LaunchAxis(transform, 0, LocalPositionOf, PutLocalPosition, to, duration);
}

Tween LocalMoveY(Transform& transform, float to, float duration) {
  return LaunchAxis(transform, 1, LocalPositionOf, PutLocalPosition, to, duration);
}

Tween LocalMoveZ(Transform& transform, float to, float duration) {
  return LaunchAxis(transform, 2, LocalPositionOf, PutLocalPosition, to, duration);
}

Tween Scale(Transform& transform, Vector3 to, float duration) {
  return Launch<Vector3>(transform, LocalScaleOf, PutLocalScale, to, duration);
}

// The axes end equal but each starts from its own value: from (1, 2, 4) to 3, a linear tween is at
// (2, 2.5, 3.5) halfway.
Tween Scale(Transform& transform, float to, float duration) {
  return Scale(transform, Vector3(to, to, to), duration);
}

Tween ScaleX(Transform& transform, float to, float duration) {
  return LaunchAxis(transform, 0, LocalScaleOf, PutLocalScale, to, duration);
}

Tween ScaleY(Transform& transform, float to, float duration) {
  return LaunchAxis(transform, 1, LocalScaleOf, PutLocalScale, to, duration);
}

Tween ScaleZ(Transform& transform, float to, float duration) {
  return LaunchAxis(transform, 2, LocalScaleOf, PutLocalScale, to, duration);
}

Tween Rotate(Transform& transform, Quaternion to, float duration) {
  return Launch<Quaternion>(
      transform, [](Transform& t) { return t.rotation(); },
      [](Transform& t, Quaternion q) { t.SetRotation(q); }, to, duration);
}

// A quaternion holds an orientation, not a number of turns, so whole turns are lost: a target of
// 360 degrees on one axis is the same as 0, and 450 the same as 90. From 0, a target of 270 is
// reached by turning 90 the other way.
Tween Rotate(Transform& transform, Vector3 toEuler, float duration) {
  return Rotate(transform, Quaternion::Euler(toEuler), duration);
}

Tween LocalRotate(Transform& transform, Quaternion to, float duration) {
  return Launch<Quaternion>(
      transform, [](Transform& t) { return t.localRotation(); },
      [](Transform& t, Quaternion q) { t.SetLocalRotation(q); }, to, duration);
}

// Whole turns are lost here too, as in the Euler form of Rotate.
Tween LocalRotate(Transform& transform, Vector3 toEuler, float duration) {
  return LocalRotate(transform, Quaternion::Euler(toEuler), duration);
}

}  // namespace tween
