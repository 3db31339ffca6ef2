/*
 * Turns touches into camera rotation and lens zoom. Each frame Update counts the fingers: one goes
 * to Drag, which moves the target angles, and two go to Pinch, which changes the field of view
 * directly. Settle then runs whatever the count, so the camera goes on easing toward its target
 * after the finger lifts.
 */
#include "game/Scripts/CameraMouseRotation.h"

#include <limits>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/time/Time.h"
#include "packages/vcam/VirtualCamera.h"

namespace {

// Degrees per pixel (and field-of-view degrees per pixel) per unit of speed.
constexpr float kPerPixel = 0.01f;
// The lens closes this share of the way to its target each second.
constexpr float kZoomRate = 10.0f;

}  // namespace

void CameraMouseRotation::Start() {
  // Current and target start equal, so the easing begins at the camera's own pose and not at zero.
  const engine::Vector3 angles = transform().eulerAngles();
  currentX = targetX = angles.x;
  currentY = targetY = angles.y;
  if (!virtualCam) virtualCam = GetComponent<vcam::VirtualCamera>();
}

void CameraMouseRotation::Update() {
  const int touches = engine::Input::touchCount();
  if (touches == 1) Drag();
  if (touches == 2) Pinch();
  Settle();
}

void CameraMouseRotation::Drag() {
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began) {
    lastTouchPosition = touch.position;
    isTouching = true;
    return;
  }
  // A move needs an earlier Began, which gave lastTouchPosition a value to measure from.
  if (touch.phase != engine::TouchPhase::Moved || !isTouching) return;
  const engine::Vector2 delta = touch.position - lastTouchPosition;
  lastTouchPosition = touch.position;
  // At speed 5 this is 0.05 degrees per pixel: dragging 100 pixels to the right adds 5 to targetY.
  const float k = rotationSpeed * kPerPixel;
  targetX -= delta.y * k;
  targetY += delta.x * k;
}

void CameraMouseRotation::Pinch() {
  if (!virtualCam) return;
  const engine::Touch first = engine::Input::GetTouch(0);
  const engine::Touch second = engine::Input::GetTouch(1);
  const float now = engine::Vector2::Distance(first.position, second.position);
  const float before = engine::Vector2::Distance(first.position - first.deltaPosition,
                                                 second.position - second.deltaPosition);
  float& fov = virtualCam->lens.fieldOfView;
  // Spreading fingers narrow the view: from 200 to 220 pixels apart, speed 10 gives -2 degrees, so
  // 60 aims at 58 and a 0.02 s frame reaches 59.6.
  const float target =
      engine::Mathf::Clamp(fov + (before - now) * zoomSpeed * kPerPixel, minFOV, maxFOV);
  fov = engine::Mathf::Lerp(fov, target, engine::Time::deltaTime() * kZoomRate);
}

void CameraMouseRotation::Settle() {
  // Clamping the stored targets, not just the result, keeps a long drag from piling up angle
  // beyond the limit.
  targetX = engine::Mathf::Clamp(targetX, minX, maxX);
  targetY = engine::Mathf::Clamp(targetY, minY, maxY);
  constexpr float kNoLimit = std::numeric_limits<float>::infinity();
  const float dt = engine::Time::deltaTime();
  currentX = engine::Mathf::SmoothDamp(currentX, targetX, velocityX, smoothTime, kNoLimit, dt);
  currentY = engine::Mathf::SmoothDamp(currentY, targetY, velocityY, smoothTime, kNoLimit, dt);
  transform().SetRotation(engine::Quaternion::Euler(currentX, currentY, 0.0f));
}
