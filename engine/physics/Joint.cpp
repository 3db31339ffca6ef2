/*
 * Registers a joint with the physics world while it is enabled and reports changes to its
 * settings. Moving the anchor or axis, or changing the body, also discards the captured frame.
 */
#include "engine/physics/Joint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Joint::~Joint() {
  if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->RemoveJoint(*this);
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = Ref<Rigidbody>(body);
  captured_ = false;
  SetupChanged();
}

void Joint::SetAnchor(Vector3 anchor) {
  anchor_ = anchor;
  captured_ = false;
  SetupChanged();
}

void Joint::SetAxis(Vector3 axis) {
  axis_ = axis;
  captured_ = false;
  SetupChanged();
}

void Joint::SetEnableCollision(bool enable) {
  enableCollision_ = enable;
  // The captured frame is kept, because this setting does not affect how the bodies are placed.
  SetupChanged();
}

bool Joint::connected() const {
  // A slot alone is not enough: the joint may be registered without a constraint.
  return slot_ && slot_->constraint;
}

void Joint::OnEnable() {
  PhysicsWorld::Get().AddJoint(*this);
}

void Joint::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->RemoveJoint(*this);
}

void Joint::SetupChanged() {
  if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->JointChanged(*this);
}

}  // namespace engine
