/*
 * Turns drags on a handle into crane movement. The pointer events set isDragging, and Update reads
 * the handle, turns the tilt into a heading and compares it with the last heading reached. A large
 * change first draws a lowered line in, then TurnTop swings the top round, and only a reached,
 * steady heading with an empty hook lets LowerLine run. The order matters: drawing in comes before
 * turning, so the top does not swing with a long line after a reversal.
 */
#include "game/Scripts/CaraneControler.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/time/Time.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Scripts/CraneActivity.h"
#include "game/Scripts/CranePicker.h"
#include "game/Scripts/Tutorial.h"

namespace {

using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;

// Squared, so the handle counts as centred up to 0.1 degrees of tilt.
constexpr float kDeadZoneSqr = 0.01f;
constexpr float kReachedAngle = 1.0f;
constexpr float kDragVolume = 0.5f;

}  // namespace

CaraneControler::CaraneControler()
    : PointerHandler(engine::PointerEvent::Down | engine::PointerEvent::Up) {}

void CaraneControler::Awake() {
  if (!Instance) Instance = this;
}

void CaraneControler::Start() {
  if (!CraneActivity::Instance) return;
  craneTop = CraneActivity::Instance->craneRotate;
  laser = CraneActivity::Instance->craneLazer;
}

// A pick in progress refuses the drag, so the top cannot be turned while the line is reaching for
// a piece or drawing it in.
void CaraneControler::OnPointerDown(engine::PointerEventData&) {
  if (CranePicker::Instance && CranePicker::Instance->pickSoundPlay) return;
  isDragging = true;
  if (AudioManager::Manager) AudioManager::Manager->CarRunningSound(AUDIO::CRANEMOVE, kDragVolume);
}

void CaraneControler::OnPointerUp(engine::PointerEventData&) {
  if (AudioManager::Manager) AudioManager::Manager->StopQuickly();
  isDragging = false;
}

// Tilt (30, 0) gives yaw 0, (0, -30) gives 90, and (0, 30) gives -90, which becomes 270.
engine::Quaternion CaraneControler::HeadingFor(engine::Vector2 input) {
  float yaw = std::atan2(-input.y, input.x) * engine::Mathf::Rad2Deg;
  if (yaw < 0.0f) yaw += 360.0f;
  return engine::Quaternion::Euler(0.0f, yaw, 0.0f);
}

float CaraneControler::AngleBetween(engine::Quaternion a, engine::Quaternion b) {
  // A quaternion and its negative are the same rotation, hence the absolute value. Against the
  // all-zero start value the dot is 0, and 2 * acos(0) gives 180 degrees.
  const float dot = std::fabs(engine::Quaternion::Dot(a, b));
  if (dot > 0.999999f) return 0.0f;
  return 2.0f * std::acos(std::min(dot, 1.0f)) * engine::Mathf::Rad2Deg;
}

void CaraneControler::Update() {
  const float dt = engine::Time::deltaTime();
  ReadHandle(dt);
  if (HandleRotate)
    HandleRotate->SetLocalEulerAngles(engine::Vector3{currentInput.x, 0.0f, currentInput.y});
  if (currentInput.sqrMagnitude() <= kDeadZoneSqr) return;
  const engine::Quaternion heading = HeadingFor(currentInput);
  // Taken before TurnTop stores a newly reached heading, so lowering starts on the frame after
  // arrival at the earliest.
  const float change = AngleBetween(heading, lastDirectionRotation);
  if (isDragging && change > oppositeDirectionThreshold && laser && laser->localScale().y > 0.0f &&
      !forceReset) {
    targetReached = false;
    forceReset = true;
  }
  if (ForcedDrawIn(dt)) return;
  targetRotation = heading;
  TurnTop(heading, dt);
  const bool reachedNow = isDragging && targetReached;
  const bool empty = !CranePicker::Instance || !CranePicker::Instance->storeParentPoint ||
                     CranePicker::Instance->storeParentPoint->childCount() == 0;
  if (change < sameDirectionThreshold && reachedNow && empty) LowerLine(dt);
}

void CaraneControler::ReadHandle(float dt) {
  if (!isDragging) {
    // At speed 5 a 0.02 s frame removes a tenth of the tilt; the clamp stops a long frame from
    // overshooting the centre.
    currentInput = engine::Vector2::Lerp(currentInput, engine::Vector2{0.0f, 0.0f},
                                         engine::Mathf::Clamp(returnSpeed * dt, 0.0f, 1.0f));
    return;
  }
  const float mx = engine::Input::GetAxis("Mouse X");
  const float my = engine::Input::GetAxis("Mouse Y");
  if (arrow) arrow->SetActive(false);
  if (Tutorial::Instance && Tutorial::Instance->Level_7_WoodDropIndecator)
    Tutorial::Instance->Level_7_WoodDropIndecator->SetActive(false);
  currentInput.x = engine::Mathf::Clamp(currentInput.x - my * handleSensitivity, minX, maxX);
  currentInput.y = engine::Mathf::Clamp(currentInput.y + mx * handleSensitivity, minZ, maxZ);
}

bool CaraneControler::ForcedDrawIn(float dt) {
  if (!forceReset) return false;
  // Shortens at twice the lowering speed. At length 1 or less the reset ends in the same frame and
  // turning goes on.
  if (laser && laser->localScale().y > 1.0f) {
    engine::Vector3 scale = laser->localScale();
    scale.y = std::max(1.0f, scale.y - 2.0f * laserScaleSpeed * dt);
    laser->SetLocalScale(scale);
    return true;
  }
  forceReset = false;
  return false;
}

void CaraneControler::TurnTop(engine::Quaternion heading, float dt) {
  // A released handle still has a heading while it springs back, but the top must not follow it.
  if (!isDragging) {
    targetReached = true;
    return;
  }
  if (!craneTop) {
    targetReached = false;
    return;
  }
  craneTop->SetRotation(
      engine::Quaternion::RotateTowards(craneTop->rotation(), heading, craneRotationSpeed * dt));
  targetReached = engine::Quaternion::Angle(craneTop->rotation(), heading) < kReachedAngle;
  if (targetReached) lastDirectionRotation = heading;
}

void CaraneControler::LowerLine(float dt) {
  if (!laser || laser->localScale().y >= scaleHandle) return;
  engine::Vector3 scale = laser->localScale();
  scale.y = std::min(scaleHandle, scale.y + laserScaleSpeed * dt);
  laser->SetLocalScale(scale);
}
