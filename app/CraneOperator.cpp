#include "app/CraneOperator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "game/Scripts/CaraneControler.h"
#include "game/Scripts/CraneActivity.h"
#include "game/Scripts/CranePicker.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PushBTN.h"
#include "game/Scripts/SetReferenceCarGameObject.h"

namespace app {

namespace {

// The tilt the hand asks for, in degrees, inside the handle's limits.
constexpr float kTilt = 28.0f;
// After a tap, the time the crane takes to answer before the hand looks again.
constexpr double kAfterTap = 0.6;
constexpr size_t kPiecesLeftAtEnd = 2;

bool Carrying(const CranePicker& picker) {
  return picker.storeParentPoint && picker.storeParentPoint->childCount() > 0;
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
  if (hand_.Waiting(now)) return;
  const CranePicker& picker = *CranePicker::Instance;
  if (picker.pickSoundPlay) {
    hand_.Release();
    return;
  }
  const bool ready = Carrying(picker) ? picker.isDrop : picker.isWood;
  if (ready) {
    if (hand_.holding()) {
      hand_.Release();
      return;
    }
    TapPushButton(now);
    return;
  }
  if (!hand_.holding()) {
    hand_.Grab(CaraneControler::Instance->gameObject(), now);
    return;
  }
  Steer();
}

void CraneOperator::Steer() {
  const CaraneControler& handle = *CaraneControler::Instance;
  const CraneActivity& activity = *CraneActivity::Instance;
  const engine::Transform* goal = Goal(activity, *CranePicker::Instance);
  if (!goal || !handle.craneTop) return;
  hand_.Steer(TiltToward(YawTo(*handle.craneTop, goal->position())), handle.currentInput);
}

void CraneOperator::TapPushButton(double now) {
  auto& sheet = SetReferenceCarGameObject::Instance;
  auto* button = sheet ? sheet->gameObject().GetComponentInChildren<PushBTN>() : nullptr;
  hand_.WaitUntil(now + kAfterTap);
  if (!button) {
    engine::Debug::LogWarning("Autoplay: the crane is up but no push button can be seen");
    return;
  }
  engine::InputSimulator::Tap(HandleDrag::kFinger, ScreenPoint(button->transform()));
}

}  // namespace app
