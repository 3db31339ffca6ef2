/*
 * Mirrors a body's settings and motion between plain fields and a Bullet body. While slot_ is
 * null, setters only store values and pose reads or moves go to the transform; once there is a
 * slot, velocity and pose are read from Bullet, whose origin is the centre of mass rather than the
 * transform's position. Setters store the field before calling the world, which is handed only the
 * slot. Forces need a slot and a non-kinematic body, and are dropped otherwise.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Debug.h"

namespace engine {
namespace {

// True only when slot_->body may be dereferenced and forces can move it, so callers test this
// first.
bool Dynamic(const BodySlot* slot, const Rigidbody& rb) {
  return slot && !rb.isKinematic();
}

}  // namespace

Rigidbody::~Rigidbody() {
  // The world may be gone by now, hence IfExists. RemoveBody can run here again after OnDisable
  // already called it.
  if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  PhysicsWorld::Get().AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::IfExists()) world->RemoveBody(*this);
}

void Rigidbody::SetMass(float mass) {
  // Written as a negation so that NaN is rejected too; mass <= 0 would let it through.
  if (!(mass > 0.0f)) {
    Debug::LogWarning("A body's mass must be above zero; kept as it was", this);
    return;
  }
  mass_ = mass;
  if (slot_) PhysicsWorld::Get().ApplyMass(*slot_);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // Cleared in both directions, so a velocity stored earlier does not come back when the body
  // turns dynamic again.
  velocity_ = Vector3::zero();
  angularVelocity_ = Vector3::zero();
  if (slot_) PhysicsWorld::Get().SetKinematic(*slot_, kinematic);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (!slot_) return;
  PhysicsWorld::Get().ApplyGravity(*slot_);
  // Bullet does not integrate a sleeping body, so without waking it a resting body would ignore
  // the change.
  if (!isKinematic_) slot_->body->activate(true);
}

Vector3 Rigidbody::velocity() const {
  if (isKinematic_) return Vector3::zero();
  return slot_ ? FromBt(slot_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 velocity) {
  if (isKinematic_) return;
  velocity_ = velocity;
  if (!slot_) return;
  // The factor works per axis: velocity (3, 4, 5) with factor (1, 0, 1) becomes (3, 0, 5).
  // velocity_ keeps the unmasked value.
  slot_->body->setLinearVelocity(ToBt(velocity) * slot_->body->getLinearFactor());
  slot_->body->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  if (isKinematic_) return Vector3::zero();
  return slot_ ? FromBt(slot_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 velocity) {
  if (isKinematic_) return;
  angularVelocity_ = velocity;
  if (!slot_) return;
  slot_->body->setAngularVelocity(ToBt(velocity) * slot_->body->getAngularFactor());
  slot_->body->activate(true);
}

void Rigidbody::SetDrag(float drag) {
  drag_ = std::max(drag, 0.0f);
  if (slot_) PhysicsWorld::Get().ApplyDamping(*slot_);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(drag, 0.0f);
  if (slot_) PhysicsWorld::Get().ApplyDamping(*slot_);
}

Vector3 Rigidbody::centerOfMass() const {
  return slot_ ? slot_->centerOfMass : centerOfMass_;
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
  centerOfMassSet_ = true;
  centerOfMass_ = local;
  // The flag and value are stored even when the centre in use already matches and the call is
  // skipped.
  if (slot_ && slot_->centerOfMass != local) PhysicsWorld::Get().ApplyCenterOfMass(*slot_);
}

void Rigidbody::ResetCenterOfMass() {
  centerOfMassSet_ = false;
  if (slot_) PhysicsWorld::Get().ApplyCenterOfMass(*slot_);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (slot_) return FromBt(slot_->body->getWorldTransform().getOrigin());
  return transform().position() + transform().rotation() * centerOfMass_;
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  if (slot_) PhysicsWorld::Get().ApplyConstraints(*slot_);
}

Vector3 Rigidbody::position() const {
  if (!slot_) return transform().position();
  const btTransform& t = slot_->body->getWorldTransform();
  // Undoes the centre offset: an unrotated body with origin (5, 1, 0) and centre (0, 1, 0) is at
  // (5, 0, 0).
  return FromBt(t.getOrigin()) - FromBt(t.getRotation()) * slot_->centerOfMass;
}

Quaternion Rigidbody::rotation() const {
  if (!slot_) return transform().rotation();
  return FromBt(slot_->body->getWorldTransform().getRotation()).normalized();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  if (!Dynamic(slot_, *this)) return;
  btRigidBody& body = *slot_->body;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Multiplying by mass cancels Bullet's division: 2 on a mass of 10 applies 20, which
      // accelerates by 2 again.
      body.applyCentralForce(f * mass_);
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      // Set directly, so the linear factor is applied by hand; the force and impulse calls apply
      // it themselves.
      body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
  AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  if (!Dynamic(slot_, *this)) return;
  btRigidBody& body = *slot_->body;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(t);
      break;
    case ForceMode::Acceleration:
      // Inverting the inverse tensor gives the world-space inertia, which turns an angular
      // acceleration into a torque.
      body.applyTorque(body.getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
      break;
  }
  body.activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
  AddTorque(rotation() * torque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
  if (!Dynamic(slot_, *this)) return;
  btRigidBody& body = *slot_->body;
  // Bullet wants the offset from the centre of mass. With arm (1, 0, 0), force (0, 3, 0) gives
  // torque (0, 0, 3); a zero arm gives no spin.
  const btVector3 arm = ToBt(position) - body.getWorldTransform().getOrigin();
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      body.applyForce(f, arm);
      break;
    case ForceMode::Acceleration:
      body.applyForce(f * mass_, arm);
      break;
    case ForceMode::Impulse:
      body.applyImpulse(f, arm);
      break;
    case ForceMode::VelocityChange:
      // An impulse of f times mass changes the linear velocity by f and still adds the spin from
      // the arm.
      body.applyImpulse(f * mass_, arm);
      break;
  }
  body.activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
  if (!Dynamic(slot_, *this)) return Vector3::zero();
  const btRigidBody& body = *slot_->body;
  return FromBt(
      body.getVelocityInLocalPoint(ToBt(worldPoint) - body.getWorldTransform().getOrigin()));
}

// The mass felt by an impulse at the point along the direction. Through the centre, a mass of 4
// gives denominator 0.25 and result 4; off centre the body also turns, so the result is smaller.
// Zero means no answer.
float Rigidbody::EffectiveMassAt(Vector3 worldPoint, Vector3 direction) const {
  if (!Dynamic(slot_, *this)) return 0.0f;
  const Vector3 n = direction.normalized();
  if (n == Vector3::zero()) return 0.0f;
  // Takes the world point itself, not an arm; Bullet subtracts the centre.
  const float denominator = slot_->body->computeImpulseDenominator(ToBt(worldPoint), ToBt(n));
  return denominator > 0.0f ? 1.0f / denominator : 0.0f;
}

void Rigidbody::MovePosition(Vector3 position) {
  if (!slot_) {
    transform().SetPosition(position);
    return;
  }
  if (isKinematic_) {
    // The first pending move fills in the current rotation; if MoveRotation came earlier, its
    // target is kept.
    if (!slot_->moveTarget) slot_->moveRotation = rotation();
    slot_->moveTarget = true;
    slot_->movePosition = position;
    return;
  }
  btRigidBody& body = *slot_->body;
  btTransform t = body.getWorldTransform();
  t.setOrigin(ToBt(position + rotation() * slot_->centerOfMass));
  body.setWorldTransform(t);
  body.activate(true);
}

void Rigidbody::MoveRotation(Quaternion rotationTarget) {
  const Quaternion q = rotationTarget.normalized();
  if (!slot_) {
    transform().SetRotation(q);
    return;
  }
  if (isKinematic_) {
    if (!slot_->moveTarget) slot_->movePosition = position();
    slot_->moveTarget = true;
    slot_->moveRotation = q;
    return;
  }
  // Read before the transform changes, so the body turns about its position and not its centre of
  // mass. At position zero with centre (0, 1, 0), 90 degrees about z moves Bullet's origin to (-1,
  // 0, 0).
  const Vector3 p = position();
  btRigidBody& body = *slot_->body;
  body.setWorldTransform(ToBt(p + q * slot_->centerOfMass, q));
  body.activate(true);
}

void Rigidbody::Sleep() {
  if (!Dynamic(slot_, *this)) return;
  btRigidBody& body = *slot_->body;
  // Cleared first so that waking does not resume the old motion.
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (Dynamic(slot_, *this)) slot_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // A body that Bullet has only marked as wanting to sleep still counts as awake.
  return Dynamic(slot_, *this) && slot_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
