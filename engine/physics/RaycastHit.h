#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;

// The answer of a ray cast.
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the body the collider belongs to, if any
  Ref<Transform> transform;  // the body's transform, else the collider's
};

}  // namespace engine
