#pragma once

#include "engine/core/Behaviour.h"

// The challenge countdown: shows the time left as "mm:ss" in the HUD and fails the level once
// the time is up. It counts only after StartTimer, which the scene wires.
class Timer : public engine::Behaviour {
 public:
  float timeRemaining = 120.0f;
  bool timerIsRunning = false;

  void Start() override;
  void Update() override;

  void StartTimer();
  void ShowTimer();
  void FinishTimer();
  void DisplayTime(float timeToDisplay);

 private:
  // Once the time is up the countdown is over for good, so it fails the level only once.
  bool finished_ = false;
};
