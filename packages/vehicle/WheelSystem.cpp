#include "packages/vehicle/WheelSystem.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/scene/FrameHooks.h"
#include "engine/time/Time.h"
#include "packages/vehicle/WheelController.h"

namespace vehicle {
namespace {

using engine::Rigidbody;
using engine::Vector3;

// A rolling tyre loses a little of its load as drag, so a coasting car slows down.
constexpr float kRollingResistance = 0.015f;

// Enabled wheels by creation order, so every run applies their forces alike.
std::map<uint64_t, WheelController*>& Wheels() {
  static std::map<uint64_t, WheelController*> wheels;
  return wheels;
}

// Counts every change to Wheels().
uint64_t& WheelChanges() {
  static uint64_t changes = 0;
  return changes;
}

// The wheels of Wheels() that are active and enabled, in its order. Kept while no wheel came or
// went and nothing was switched on or off, destroyed or reparented: the only ways the filter's
// answer can change.
const std::vector<WheelController*>& ActiveWheels() {
  static std::vector<WheelController*> active;
  static bool known = false;
  static uint64_t changes = 0;
  static uint64_t activation = 0;
  static uint64_t hierarchy = 0;
  const engine::World& world = engine::World::Get();
  if (known && changes == WheelChanges() && activation == world.activationVersion() &&
      hierarchy == world.hierarchyVersion())
    return active;
  active.clear();
  for (auto& [id, wheel] : Wheels())
    if (wheel->isActiveAndEnabled()) active.push_back(wheel);
  known = true;
  changes = WheelChanges();
  activation = world.activationVersion();
  hierarchy = world.hierarchyVersion();
  return active;
}

// A wheel set up with a size it cannot have goes back to the defaults, once, with a warning.
void Validate(WheelController& w) {
  // Phrased as what a good wheel meets, so a NaN size fails too. One bad size resets all three;
  // the radius must not be zero because Grip and Spin divide by it.
  if (w.radius > 0.0f && w.mass > 0.0f && w.suspensionDistance >= 0.0f) return;
  engine::Debug::LogWarning(
      "A wheel needs a radius and mass above zero and a suspension distance of zero or more; "
      "using the defaults",
      &w);
  w.radius = WheelController::kDefaultRadius;
  w.mass = WheelController::kDefaultMass;
  w.suspensionDistance = WheelController::kDefaultSuspensionDistance;
}

Vector3 PointVelocity(const Rigidbody* body, Vector3 point) {
  return body ? body->GetPointVelocity(point) : Vector3::zero();
}

}  // namespace

// The mount and the ray down its up axis, past triggers and the wheel's own body.
WheelSystem::Contact WheelSystem::Aim(WheelController& w, engine::Physics::RayQuery& ray) {
  Validate(w);
  Contact c;
  c.wheel = &w;
  c.body = w.CachedBody();
  const engine::Transform& t = w.transform();
  c.rotation = t.rotation();
  c.up = c.rotation * Vector3::up();
  ray.origin = w.MountPoint(t);
  ray.direction = -c.up;
  ray.maxDistance = w.suspensionDistance + w.radius;
  ray.layerMask = engine::Physics::AllLayers;
  ray.triggers = engine::QueryTriggerInteraction::Ignore;
  ray.ignored = c.body;
  ray.hit = &w.ray_;
  return c;
}

// The ground and the suspension.
void WheelSystem::Sense(Contact& c, bool grounded) {
  WheelController& w = *c.wheel;
  w.grounded_ = grounded;
  if (!w.grounded_) {
    w.travel_ = w.suspensionDistance;
    w.hit_ = WheelHit{};
    return;
  }
  const engine::RaycastHit& hit = w.ray_;
  c.ground = hit.rigidbody.get();
  c.groundVelocity = PointVelocity(c.ground, hit.point);
  const float travel = hit.distance - w.radius;
  const float rest = w.suspensionDistance * (1.0f - engine::Mathf::Clamp01(w.targetPosition));
  c.bodyVelocity = PointVelocity(c.body, hit.point);
  const float extending = Vector3::Dot(c.bodyVelocity - c.groundVelocity, c.up);
  const float force = std::max(0.0f, w.spring * (rest - travel) - w.damper * extending);
  w.travel_ = std::clamp(travel, 0.0f, w.suspensionDistance);
  // Field by field: the collider's handle is only replaced when the ground is another.
  WheelHit& out = w.hit_;
  out.point = hit.point;
  out.normal = hit.normal;
  out.forwardDir = Vector3::zero();
  out.sidewaysDir = Vector3::zero();
  out.force = force;
  out.forwardSlip = 0.0f;
  out.sidewaysSlip = 0.0f;
  if (out.collider.get() != hit.collider.get()) out.collider = hit.collider;
  if (c.body) c.body->AddForceAtPosition(c.up * force, hit.point);
  if (c.ground) c.ground->AddForceAtPosition(-c.up * force, hit.point);
}

// A car has a handful of wheels, so a count beats a map.
int WheelSystem::GroundedOn(const std::vector<Contact>& contacts, const Rigidbody* body) {
  int n = 0;
  for (const auto& c : contacts)
    if (c.wheel->grounded_ && c.body == body) ++n;
  return n;
}

// Drive, brake and sideways grip, the body's mass shared among its wheels on the ground.
void WheelSystem::Grip(Contact& c, int sharing, float dt) {
  WheelController& w = *c.wheel;
  WheelHit& hit = w.hit_;
  const Vector3 n = hit.normal;
  const Vector3 heading =
      engine::Quaternion::AngleAxis(w.steerAngle, c.up) * (c.rotation * Vector3::forward());
  const Vector3 forward = Vector3::ProjectOnPlane(heading, n).normalized();
  const Vector3 side = Vector3::Cross(n, forward).normalized();
  hit.forwardDir = forward;
  hit.sidewaysDir = side;
  const Vector3 v = c.bodyVelocity - c.groundVelocity;
  const float along = Vector3::Dot(v, forward);
  const float across = Vector3::Dot(v, side);
  c.rollSpeed = along;
  if (!c.body || forward == Vector3::zero()) return;
  const float massAlong = c.body->EffectiveMassAt(hit.point, forward) / sharing;
  const float massAcross = c.body->EffectiveMassAt(hit.point, side) / sharing;
  if (massAlong <= 0.0f || massAcross <= 0.0f) return;

  const float load = hit.force;
  const float drive = w.motorTorque / w.radius;
  // The brake holds up to its force against the speed the drive leaves, and never reverses it.
  const float afterDrive = along + drive * dt / massAlong;
  const float brakeLimit = std::max(w.brakeTorque, 0.0f) / w.radius + kRollingResistance * load;
  const float brake = -engine::Mathf::Sign(afterDrive) *
                      std::min(brakeLimit, std::fabs(afterDrive) * massAlong / dt);
  const float wantedAlong = drive + brake;
  const float wantedAcross = -across * massAcross / dt;

  // What the tyre can hold: an ellipse of the two grips, scaled by the load.
  const float limitAlong = std::max(w.forwardFriction.stiffness, 0.0f) * load;
  const float limitAcross = std::max(w.sidewaysFriction.stiffness, 0.0f) * load;
  float fAlong = limitAlong > 0.0f ? wantedAlong : 0.0f;
  float fAcross = limitAcross > 0.0f ? wantedAcross : 0.0f;
  const float usage =
      (limitAlong > 0.0f ? (fAlong / limitAlong) * (fAlong / limitAlong) : 0.0f) +
      (limitAcross > 0.0f ? (fAcross / limitAcross) * (fAcross / limitAcross) : 0.0f);
  if (usage > 1.0f) {
    const float scale = 1.0f / std::sqrt(usage);
    fAlong *= scale;
    fAcross *= scale;
  }
  hit.forwardSlip = (wantedAlong - fAlong) * dt / massAlong;
  hit.sidewaysSlip = across + fAcross * dt / massAcross;
  c.rollSpeed = along + fAlong * dt / massAlong;

  const Vector3 force = forward * fAlong + side * fAcross;
  c.body->AddForceAtPosition(force, hit.point);
  if (c.ground) c.ground->AddForceAtPosition(-force, hit.point);
}

// The wheel's spin: rolling on the ground, driven and braked in the air.
void WheelSystem::Spin(const Contact& c, float dt) {
  WheelController& w = *c.wheel;
  const float r = w.radius;
  float omega = w.rpm_ * 2.0f * engine::Mathf::PI / 60.0f;
  if (w.grounded_) {
    omega = c.rollSpeed / r;
  } else {
    // The inertia of a solid disc, 1.6 for the default mass and radius; the floor keeps the
    // divisions below finite for tiny wheels.
    const float inertia = std::max(0.5f * w.mass * r * r, 1e-3f);
    omega += w.motorTorque / inertia * dt;
    const float brake = std::max(w.brakeTorque, 0.0f) / inertia * dt;
    // Braking stops at zero from either side, so it cannot start the wheel turning the other way.
    omega = omega > 0.0f ? std::max(0.0f, omega - brake) : std::min(0.0f, omega + brake);
  }
  w.rpm_ = omega * 60.0f / (2.0f * engine::Mathf::PI);
  w.spin_ = std::fmod(w.spin_ + omega * dt * engine::Mathf::Rad2Deg, 360.0f);
}

void WheelSystem::Add(WheelController& wheel) {
  static bool resetInstalled = false;
  if (!resetInstalled) {
    resetInstalled = true;
    engine::FrameHooks::AddResetHandler("vehicle.wheels", [] {
      Wheels().clear();
      ++WheelChanges();
    });
  }
  engine::Physics::AddStepHook(engine::Physics::StepStage::BeforeSimulation, "vehicle.wheels",
                               [] { Step(); });
  Wheels()[wheel.GetInstanceID()] = &wheel;
  ++WheelChanges();
}

void WheelSystem::Remove(WheelController& wheel) {
  Wheels().erase(wheel.GetInstanceID());
  ++WheelChanges();
}

void WheelSystem::Step() {
  const float dt = engine::Time::fixedDeltaTime();
  // Every fixed step: the lists keep their room. Nothing in the step calls back into them.
  static std::vector<Contact> contacts;
  static std::vector<engine::Physics::RayQuery> rays;
  const std::vector<WheelController*>& active = ActiveWheels();
  contacts.resize(active.size());
  rays.resize(active.size());
  for (size_t i = 0; i < active.size(); ++i) contacts[i] = Aim(*active[i], rays[i]);
  // A car's wheels are made together, so they come together here: one batch per car. The
  // pushes only add to forces and wake bodies, which no ray reads, so casting every ray before
  // any wheel pushes gives each the answer it had cast in turn.
  const std::span<engine::Physics::RayQuery> all(rays);
  for (size_t first = 0; first < contacts.size();) {
    size_t end = first + 1;
    while (end < contacts.size() && contacts[end].body == contacts[first].body) ++end;
    engine::Physics::RaycastBatch(all.subspan(first, end - first));
    first = end;
  }
  for (size_t i = 0; i < contacts.size(); ++i) Sense(contacts[i], rays[i].found);
  for (Contact& c : contacts)
    if (c.wheel->grounded_) Grip(c, GroundedOn(contacts, c.body), dt);
  for (const Contact& c : contacts) Spin(c, dt);
}

}  // namespace vehicle
