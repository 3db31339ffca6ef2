#include "app/HandleDrag.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace app {

namespace {

// Degrees of tilt the hand changes in one frame: a steady drag, not a jump.
constexpr float kTiltStep = 4.0f;
constexpr float kPixelsPerDegree = 5.0f;
constexpr double kAfterGrab = 0.1;
constexpr double kLookAgain = 0.25;

}  // namespace

engine::Vector2 ScreenPoint(const engine::Transform& t) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return {};
  const engine::Vector3 at = camera->WorldToScreenPoint(t.position());
  return {at.x, at.y};
}

void HandleDrag::Grab(const engine::GameObject& handle, double now) {
  finger_ = ScreenPoint(handle.transform());
  // Only a handle in sight can be taken hold of: look again in a moment.
  if (engine::EventSystem::Raycast(finger_) != &handle) {
    waitUntil_ = now + kLookAgain;
    return;
  }
  engine::InputSimulator::Press(kFinger, finger_);
  holding_ = true;
  waitUntil_ = now + kAfterGrab;
}

void HandleDrag::Steer(engine::Vector2 wanted, engine::Vector2 current) {
  const float dx = engine::Mathf::Clamp(wanted.x - current.x, -kTiltStep, kTiltStep);
  const float dy = engine::Mathf::Clamp(wanted.y - current.y, -kTiltStep, kTiltStep);
  if (std::fabs(dx) < 0.05f && std::fabs(dy) < 0.05f) return;
  // The tilt's x follows the pointer down the screen, its y the pointer to the right.
  finger_ = finger_ + engine::Vector2{dy * kPixelsPerDegree, -dx * kPixelsPerDegree};
  engine::InputSimulator::Move(kFinger, finger_);
}

void HandleDrag::Release() {
  if (!holding_) return;
  engine::InputSimulator::Release(kFinger);
  holding_ = false;
}

}  // namespace app
