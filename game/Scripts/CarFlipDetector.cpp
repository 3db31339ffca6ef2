/*
 * Times how long the roll stays at or past the threshold, starting over when it drops below, and
 * asks for the failure once, since hasFailed stops later updates.
 */
#include "game/Scripts/CarFlipDetector.h"

#include <cmath>

#include "engine/platform/Debug.h"
#include "engine/time/Time.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"

void CarFlipDetector::Update() {
  if (hasFailed) return;
  const float roll = NormalizeAngle(transform().rotation().eulerAngleZ());
  if (std::fabs(roll) < tiltThreshold) {
    flippedTimer = 0.0f;
    return;
  }
  flippedTimer += engine::Time::deltaTime();
  if (flippedTimer < timeBeforeFail) return;
  hasFailed = true;
  if (!Refrence::Instance || !Refrence::Instance->GameManager) {
    engine::Debug::LogWarning("CarFlipDetector: no GameManager to fail the level", this);
    return;
  }
  Refrence::Instance->GameManager->Failed();
}

// 350 becomes -10, so a slight lean reads as small on either side.
float CarFlipDetector::NormalizeAngle(float angle) {
  return angle > 180.0f ? angle - 360.0f : angle;
}
