/*
 * Drives a Player over a hand-advanced clock, with engine and platform state reset on both
 * construction and destruction. Each step advances the clock first, so the frame sees the new
 * time.
 */
#include "engine/testing/Stepper.h"

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/RenderSettings.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemInfo.h"

namespace engine::testing {

namespace {

// Every test starts from a fresh phone: defaults everywhere and an empty store in memory.
void ResetPlatform() {
  PlayerPrefs::UseMemory();
  Settings::Reset();
  Application::Reset();
  SystemInfo::Reset();
  Screen::Reset();
  QualitySettings::Reset();
  RenderSettings::Reset();
}

}  // namespace

Stepper::Stepper(double frameTime) : frameTime_(frameTime) {
  Player::ResetEngine();
  ResetPlatform();
  // Cleared after the resets, so lines logged by them don't show up in a test.
  Debug::ClearLines();
  Debug::SetLogEnabled(true);
  player_ = std::make_unique<Player>(clock_);
}

Stepper::~Stepper() {
  Player::ResetEngine();
  player_.reset();
  ResetPlatform();
}

void Stepper::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    clock_.Advance(frameTime_);
    player_->Frame();
  }
}

void Stepper::StepFor(double seconds) {
  // The small tolerance absorbs rounding in the summed frame times. With 0.5 s frames, 1.2 s takes
  // three steps.
  const double end = clock_.Seconds() + seconds - 1e-9;
  while (clock_.Seconds() < end) Step();
}

// A predicate that already holds still costs one frame.
bool Stepper::StepUntil(const std::function<bool()>& predicate, double limitSeconds) {
  const double end = clock_.Seconds() + limitSeconds;
  while (clock_.Seconds() < end - 1e-9) {
    Step();
    if (predicate()) return true;
  }
  return false;
}

}  // namespace engine::testing
