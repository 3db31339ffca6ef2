#include "app/FireFighter.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/Scripts/FireTruckActivity.h"
#include "game/Scripts/FireTruckHandlr.h"
#include "game/Scripts/SetReferenceCarGameObject.h"

namespace app {

namespace {

constexpr int kFinger = 0;
// Degrees of tilt the hand changes in one frame: a steady drag, not a jump.
constexpr float kTiltStep = 4.0f;
// Pixels of finger movement per degree of tilt: the axes read 0.1 per pixel, the handle turns
// 2 degrees per unit.
constexpr float kPixelsPerDegree = 5.0f;
constexpr double kAfterGrab = 0.1;
constexpr double kLookAgain = 0.25;

FireTruckHandlr* Handle() {
  const auto& activity = FireTruckActivity::Instance;
  if (!activity || !activity->waterHandleDashBoard) return nullptr;
  return activity->waterHandleDashBoard->GetComponentInChildren<FireTruckHandlr>();
}

// The first fire of the activity's list that still burns in sight.
const engine::Transform* NextFire() {
  for (const auto& fire : FireTruckActivity::Instance->fireVFX)
    if (fire && fire->activeInHierarchy()) return &fire->transform();
  return nullptr;
}

engine::Vector2 ScreenPoint(const engine::Transform& t) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return {};
  const engine::Vector3 at = camera->WorldToScreenPoint(t.position());
  return {at.x, at.y};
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
  if (!jet || !(jet->startSpeed > 0.0f)) return 0.0f;
  const float t = distance / jet->startSpeed;
  const float g = -engine::Physics::gravity().y * jet->gravityModifier;
  return 0.5f * g * t * t;
}

// The handle's tilt that gives the jet `angle` on one axis: the handle's mapping turned round.
float TiltFor(float angle, float jetMin, float jetMax, float tiltMin, float tiltMax) {
  if (jetMax == jetMin) return tiltMin;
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
  const engine::Vector3 local = mount ? mount->InverseTransformDirection(to) : to;
  const float yaw = std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg;
  const float flat = std::sqrt(local.x * local.x + local.z * local.z);
  const float pitch = -std::atan2(local.y, flat) * engine::Mathf::Rad2Deg;
  return {TiltFor(pitch, handle.waterMinX, handle.waterMaxX, handle.minX, handle.maxX),
          TiltFor(yaw, handle.waterMinY, handle.waterMaxY, handle.minZ, handle.maxZ)};
}

void FireFighter::Tick(double now) {
  if (now < waitUntil_) return;
  const FireTruckHandlr* handle = Handle();
  const engine::Transform* fire = handle ? NextFire() : nullptr;
  if (!fire) {
    Release();
    return;
  }
  if (!holding_) {
    Grab(*handle, now);
    return;
  }
  Steer(*handle, *fire);
}

void FireFighter::Grab(const FireTruckHandlr& handle, double now) {
  finger_ = ScreenPoint(handle.transform());
  // Only a handle in sight can be taken hold of: look again in a moment.
  if (engine::EventSystem::Raycast(finger_) != &handle.gameObject()) {
    waitUntil_ = now + kLookAgain;
    return;
  }
  engine::InputSimulator::Press(kFinger, finger_);
  holding_ = true;
  waitUntil_ = now + kAfterGrab;
}

void FireFighter::Steer(const FireTruckHandlr& handle, const engine::Transform& fire) {
  const engine::Vector2 wanted = TiltToward(handle, fire);
  const engine::Vector2 now = handle.currentInput;
  const float dx = engine::Mathf::Clamp(wanted.x - now.x, -kTiltStep, kTiltStep);
  const float dy = engine::Mathf::Clamp(wanted.y - now.y, -kTiltStep, kTiltStep);
  if (std::fabs(dx) < 0.05f && std::fabs(dy) < 0.05f) return;
  // The tilt's x follows the pointer down the screen, its y the pointer to the right.
  finger_ = finger_ + engine::Vector2{dy * kPixelsPerDegree, -dx * kPixelsPerDegree};
  engine::InputSimulator::Move(kFinger, finger_);
}

void FireFighter::Release() {
  if (!holding_) return;
  engine::InputSimulator::Release(kFinger);
  holding_ = false;
}

}  // namespace app
