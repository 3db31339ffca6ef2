/*
 * Aims the fire truck's water by dragging its handle toward a tilt worked out afresh on each step.
 * Tick looks up the handle and the first burning fire, then lets go, takes hold or steers.
 * TiltToward turns the fire's position into cannon angles and those into a handle tilt. Between
 * steps only the finger's state is kept.
 */
#include "app/FireFighter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/Scripts/FireTruckActivity.h"
#include "game/Scripts/FireTruckHandlr.h"
#include "game/Scripts/SetReferenceCarGameObject.h"

namespace app {

namespace {

FireTruckHandlr* Handle() {
  const auto& activity = FireTruckActivity::Instance;
  if (!activity || !activity->waterHandleDashBoard) return nullptr;
  return activity->waterHandleDashBoard->GetComponentInChildren<FireTruckHandlr>();
}

// The first fire of the activity's list that still burns in sight.
const engine::Transform* NextFire() {
  // Instance is not checked here, so callers must first have got a handle from Handle().
  for (const auto& fire : FireTruckActivity::Instance->fireVFX)
    if (fire && fire->activeInHierarchy()) return &fire->transform();
  return nullptr;
}

// Where the water should reach: the middle of the fire's volume.
engine::Vector3 FireMiddle(const engine::Transform& fire) {
  if (const auto* volume = fire.gameObject().GetComponent<engine::Collider>())
    return volume->bounds().center;
  return fire.position();
}

// How far the water falls on its way to `distance`: the jet's own speed and gravity.
float Fall(float distance) {
  const auto& sheet = SetReferenceCarGameObject::Instance;
  const auto* jet =
      sheet && sheet->waterVFX ? sheet->waterVFX->GetComponent<engine::ParticleSystem>() : nullptr;
  // Without a moving jet the aim stays straight. At speed 20, gravity -10 and modifier 1, a fire
  // 40 away takes 2 s to reach and the water falls 20.
  if (!jet || !(jet->startSpeed > 0.0f)) return 0.0f;
  const float t = distance / jet->startSpeed;
  const float g = -engine::Physics::gravity().y * jet->gravityModifier;
  return 0.5f * g * t * t;
}

// The handle's tilt that gives the jet `angle` on one axis: the handle's mapping turned round.
float TiltFor(float angle, float jetMin, float jetMax, float tiltMin, float tiltMax) {
  if (jetMax == jetMin) return tiltMin;
  // Not clamped to the tilt range. With the jet from -30 to 30 and the tilt from -45 to 45, an
  // angle of 10 gives -45 + 40 / 60 * 90 = 15.
  return tiltMin + (angle - jetMin) / (jetMax - jetMin) * (tiltMax - tiltMin);
}

}  // namespace

bool FireFighter::Active() {
  const auto& activity = FireTruckActivity::Instance;
  return activity && activity->waterHandleDashBoard &&
         activity->waterHandleDashBoard->activeInHierarchy() && Handle() && NextFire();
}

engine::Vector2 FireFighter::TiltToward(const FireTruckHandlr& handle,
                                        const engine::Transform& fire) {
  if (!handle.WaterHandle) return {};
  const engine::Transform& cannon = *handle.WaterHandle;
  engine::Vector3 to = FireMiddle(fire) - cannon.position();
  const float distance = to.magnitude();
  to.y += Fall(distance);
  const engine::Transform* mount = cannon.parent();
  // In the mount's frame the angles do not depend on where the cannon points now.
  const engine::Vector3 local = mount ? mount->InverseTransformDirection(to) : to;
  const float yaw = std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg;
  const float flat = std::sqrt(local.x * local.x + local.z * local.z);
  // Upward is negative: a target 5 up and 5 ahead gives -45.
  const float pitch = -std::atan2(local.y, flat) * engine::Mathf::Rad2Deg;
  return {TiltFor(pitch, handle.waterMinX, handle.waterMaxX, handle.minX, handle.maxX),
          TiltFor(yaw, handle.waterMinY, handle.waterMaxY, handle.minZ, handle.maxZ)};
}

void FireFighter::Tick(double now) {
  if (hand_.Waiting(now)) return;
  const FireTruckHandlr* handle = Handle();
  const engine::Transform* fire = handle ? NextFire() : nullptr;
  if (!fire) {
    hand_.Release();
    return;
  }
  if (!hand_.holding()) {
    hand_.Grab(handle->gameObject(), now);
    // The grab may have missed, so steering waits for a later step that finds the handle held.
    return;
  }
  hand_.Steer(TiltToward(*handle, *fire), handle->currentInput);
}

}  // namespace app
