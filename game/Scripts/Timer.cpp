/*
 * Counts down frame by frame, writes the remaining time to the HUD text and fails the level when
 * it runs out. StartTimer opens the gate that Update checks, and FinishTimer closes it for good.
 * The text is looked up through the scene locator at each use, so the countdown also runs without
 * a HUD.
 */
#include "game/Scripts/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Format.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/UIManager.h"

namespace {

// Far beyond any countdown; keeps the whole minutes in range.
constexpr float kLongestShown = 1.0e9f;

// Null when the locator, the UI manager or the text is absent; callers must check.
engine::Text* TimerText() {
  if (!Refrence::Instance || !Refrence::Instance->UIManager) return nullptr;
  return Refrence::Instance->UIManager->timerText.get();
}

}  // namespace

void Timer::Start() {
  DisplayTime(timeRemaining);
}

void Timer::Update() {
  if (!timerIsRunning) return;
  // The step that crosses zero only shows the result; failing waits for the next update. With 0.01
  // left and a step of 0.02, this frame shows 00:00 and the next one finishes.
  if (timeRemaining > 0.0f) {
    timeRemaining -= engine::Time::deltaTime();
    DisplayTime(timeRemaining);
    return;
  }
  FinishTimer();
}

// timeRemaining is not reset, so a countdown paused through timerIsRunning resumes where it
// stopped.
void Timer::StartTimer() {
  if (finished_) return;
  timerIsRunning = true;
}

void Timer::ShowTimer() {
  engine::Text* text = TimerText();
  // The text's parent is switched on, so the whole panel appears. This does not start the
  // countdown.
  engine::Transform* panel = text ? text->transform().parent() : nullptr;
  if (!panel) {
    engine::Debug::LogWarning("Timer: no timer text panel to show", this);
    return;
  }
  panel->gameObject().SetActive(true);
}

void Timer::FinishTimer() {
  // Both flags are set before Failed is called, so a StartTimer call made from there has no
  // effect.
  timerIsRunning = false;
  finished_ = true;
  if (!Refrence::Instance || !Refrence::Instance->GameManager) {
    engine::Debug::LogWarning("Timer: no GameManager to fail the level", this);
    return;
  }
  Refrence::Instance->GameManager->Failed();
}

void Timer::DisplayTime(float timeToDisplay) {
  engine::Text* text = TimerText();
  if (!text) return;
  // The last step usually overshoots zero; the clock stops at 00:00 rather than going negative.
  // A broken editor value (not a number) reads as no time left.
  const float shown = timeToDisplay > 0.0f ? std::min(timeToDisplay, kLongestShown) : 0.0f;
  // Both parts round down: 125.7 seconds gives 2 minutes and 5 seconds, shown as 02:05. The last
  // fraction of a second therefore already reads 00:00.
  const auto minutes = static_cast<int64_t>(std::floor(shown / 60.0f));
  const auto seconds = static_cast<int64_t>(std::floor(std::fmod(shown, 60.0f)));
  text->SetText(engine::Format("{0:00}:{1:00}", minutes, seconds));
}
