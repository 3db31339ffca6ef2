#include "app/CraneOperator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "game/Scripts/CaraneControler.h"
#include "game/Scripts/CraneActivity.h"
#include "game/Scripts/CranePicker.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PushBTN.h"
#include "game/Scripts/SetReferenceCarGameObject.h"

namespace app {

namespace {

constexpr int kFinger = 0;
// The tilt the hand asks for, in degrees, inside the handle's limits.
constexpr float kTilt = 28.0f;
// Degrees of tilt the hand changes in one frame: a steady drag, not a jump.
constexpr float kTiltStep = 4.0f;
// Pixels of finger movement per degree of tilt: the axes read 0.1 per pixel, the handle turns
// 2 degrees per unit.
constexpr float kPixelsPerDegree = 5.0f;
// After a tap, the time the crane takes to answer before the hand looks again.
constexpr double kAfterTap = 0.6;
constexpr double kAfterGrab = 0.1;
constexpr double kLookAgain = 0.25;
constexpr size_t kPiecesLeftAtEnd = 2;

bool Carrying(const CranePicker& picker) {
  return picker.storeParentPoint && picker.storeParentPoint->childCount() > 0;
}

engine::Vector2 ScreenPoint(const engine::Transform& t) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return {};
  const engine::Vector3 at = camera->WorldToScreenPoint(t.position());
  return {at.x, at.y};
}

// The yaw, in degrees clockwise from +z, from the crane's top to `target`.
float YawTo(const engine::Transform& top, const engine::Vector3& target) {
  const engine::Vector3 d = target - top.position();
  return std::atan2(d.x, d.z) * engine::Mathf::Rad2Deg;
}

// What the hook is heading for: the next piece, or the drop area with a piece on the hook.
const engine::Transform* Goal(const CraneActivity& activity, const CranePicker& picker) {
  // With a piece on the hook, the marker over the load bed shows where it goes.
  if (Carrying(picker)) return activity.dropWoodVFX ? &activity.dropWoodVFX->transform() : nullptr;
  if (activity.pickWoodPieces.empty() || !activity.pickWoodPieces.front()) return nullptr;
  return &activity.pickWoodPieces.front()->transform();
}

}  // namespace

bool CraneOperator::Active() {
  const auto& level = GetLevelReference::Instance;
  const auto& activity = CraneActivity::Instance;
  return level && level->craneActivity_On && activity && CranePicker::Instance &&
         CaraneControler::Instance && activity->pickWoodPieces.size() > kPiecesLeftAtEnd;
}

engine::Vector2 CraneOperator::TiltToward(float yaw) {
  const float rad = yaw * engine::Mathf::Deg2Rad;
  return {kTilt * std::cos(rad), -kTilt * std::sin(rad)};
}

void CraneOperator::Tick(double now) {
  if (now < waitUntil_) return;
  const CranePicker& picker = *CranePicker::Instance;
  if (picker.pickSoundPlay) {
    LetGo();
    return;
  }
  const bool ready = Carrying(picker) ? picker.isDrop : picker.isWood;
  if (ready) {
    if (holding_) {
      LetGo();
      return;
    }
    TapPushButton(now);
    return;
  }
  if (!holding_) {
    Grab(now);
    return;
  }
  Steer();
}

void CraneOperator::Grab(double now) {
  const CaraneControler& handle = *CaraneControler::Instance;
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

void CraneOperator::Steer() {
  const CaraneControler& handle = *CaraneControler::Instance;
  const CraneActivity& activity = *CraneActivity::Instance;
  const engine::Transform* goal = Goal(activity, *CranePicker::Instance);
  if (!goal || !handle.craneTop) return;
  const engine::Vector2 wanted = TiltToward(YawTo(*handle.craneTop, goal->position()));
  const engine::Vector2 now = handle.currentInput;
  const float dx = engine::Mathf::Clamp(wanted.x - now.x, -kTiltStep, kTiltStep);
  const float dy = engine::Mathf::Clamp(wanted.y - now.y, -kTiltStep, kTiltStep);
  if (std::fabs(dx) < 0.05f && std::fabs(dy) < 0.05f) return;
  // The tilt's x follows the pointer down the screen, its y the pointer to the right.
  finger_ = finger_ + engine::Vector2{dy * kPixelsPerDegree, -dx * kPixelsPerDegree};
  engine::InputSimulator::Move(kFinger, finger_);
}

void CraneOperator::LetGo() {
  if (!holding_) return;
  engine::InputSimulator::Release(kFinger);
  holding_ = false;
}

void CraneOperator::TapPushButton(double now) {
  auto& sheet = SetReferenceCarGameObject::Instance;
  auto* button = sheet ? sheet->gameObject().GetComponentInChildren<PushBTN>() : nullptr;
  if (!button) {
    engine::Debug::LogWarning("Autoplay: the crane is up but no push button can be seen");
    waitUntil_ = now + kAfterTap;
    return;
  }
  engine::InputSimulator::Tap(kFinger, ScreenPoint(button->transform()));
  waitUntil_ = now + kAfterTap;
}

}  // namespace app
