#pragma once

#include "engine/core/Behaviour.h"

// Fails the level once the vehicle has lain on its side or roof for too long. Only the roll
// counts: a car nosing down a steep ramp is not flipped.
class CarFlipDetector : public engine::Behaviour {
 public:
  // Degrees of roll from upright that count as flipped.
  float tiltThreshold = 90.0f;
  // Seconds flipped, without a break, before the level fails.
  float timeBeforeFail = 4.0f;
  float flippedTimer = 0.0f;
  bool hasFailed = false;

  void Update() override;

  // An angle in [0, 360) as -180..180.
  static float NormalizeAngle(float angle);
};
