/*
 * Ties a collider's enabled life to its registration in the physics world and forwards shape and
 * trigger changes to it. Only enabling uses Get; the other paths use IfExists and do nothing once
 * no world exists.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
  if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->RemoveCollider(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->RefreshCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // While registered, the slot names the body the simulation uses; otherwise the hierarchy is
  // searched.
  if (slot_) return slot_->body ? slot_->body->rigidbody : nullptr;
  return GetComponentInParent<Rigidbody>();
}

Bounds Collider::bounds() const {
  if (!slot_) return Bounds{};
  const Transform& t = transform();
  Vector3 position;
  Quaternion rotation;
  // The pose takes the unscaled geometry, while the extents come from the scaled copy.
  const ColliderGeometry g = geometry();
  GeometryPose(g, t, position, rotation);
  return GeometryBounds(ScaleGeometry(g, t.lossyScale()), position, rotation);
}

void Collider::OnEnable() {
  PhysicsWorld::Get().AddCollider(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->RemoveCollider(*this);
}

void Collider::GeometryChanged() {
  if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->RefreshCollider(*this);
}

}  // namespace engine
