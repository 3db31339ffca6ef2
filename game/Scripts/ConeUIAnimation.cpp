/*
 * Starts the dots, then either logs an event or schedules a reload of the active scene, depending
 * on that scene's name.
 */
#include "game/Scripts/ConeUIAnimation.h"

#include <string>

#include "engine/platform/Debug.h"
#include "engine/scene/SceneManager.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/DotLoop.h"

namespace {

// Must match the scene's name exactly, or the reload branch is not taken.
constexpr const char* kGamePlay = "GamePlay";

}  // namespace

void ConeUIAnimation::Start() {
  StartConeLoop();
  if (engine::SceneManager::GetActiveScene().name() != kGamePlay) {
    auto& firebase = CorvaneAssets::Firebase::FirebaseManager::Main;
    if (firebase) {
      firebase->LogEvent("loading_screen");
    } else {
      engine::Debug::LogWarning("ConeUIAnimation: no FirebaseManager, event not logged", this);
    }
    return;
  }
  // An invoke, not a routine: the reload still comes if the panel is hidden meanwhile.
  Invoke(
      "Reload",
      [] { engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name()); },
      kReloadDelay);
}

void ConeUIAnimation::StartConeLoop() {
  // Ends the running loop first, so two sequences never move the same dots.
  if (sequence.valid()) sequence.Kill();
  sequence = DotLoop{cone1, cone2, cone3, popDuration, interval, hideDelay}.Start(*this);
}
