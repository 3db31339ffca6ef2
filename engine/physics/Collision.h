#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class Rigidbody;

// What a collision callback learns about the other side.
struct Collision {
  Ref<Collider> collider;      // the other collider
  Ref<Rigidbody> rigidbody;    // its body; empty for a collider without one
  Ref<GameObject> gameObject;  // the object of its body, else the collider's own object
  Ref<Transform> transform;    // that object's transform
  std::vector<ContactPoint> contacts;
  // Our velocity minus the other's, both as they were before the step that made the contact.
  Vector3 relativeVelocity;

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
