#pragma once

#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PlayerTrigger.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/SaveStaticData.h"
#include "tests/game/Scripts/GamePlayHarness.h"

// Plays one authored level scene inside the real "GamePlay".
namespace leveltest {

struct LevelCase {
  const char* scene;
  bool challenge;
  int number;
};

// A failing case reads by its scene, not by its bytes.
inline void PrintTo(const LevelCase& level, std::ostream* out) {
  *out << level.scene;
}

// The finger rides the wheel's right half, 150 pixels out: there the wheel turns exactly as far
// as the finger goes round, so the finger's angle from straight right is the wheel angle.
inline engine::Vector2 FingerAt(engine::Vector2 centre, float wheelAngle) {
  constexpr float kGrip = 150.0f;
  const float fromUp = (90.0f + wheelAngle) * engine::Mathf::Deg2Rad;
  return {centre.x + kGrip * std::sin(fromUp), centre.y + kGrip * std::cos(fromUp)};
}

// The wheel angle of a driver steering for the current target: three degrees of wheel for each
// degree off, within what the wheel's right half allows; 0 without a target.
inline float SteeringForTarget(const GameManager& game) {
  constexpr float kMaxWheelAngle = 80.0f;
  constexpr float kWheelPerDegreeOff = 3.0f;
  const GetLevelReference* level = GetLevelReference::Instance.get();
  if (!level || !game.GetCar) return 0.0f;
  const auto index = static_cast<size_t>(level->targetCounter);
  if (level->targetCounter < 0 || index >= level->target.size() || !level->target[index])
    return 0.0f;
  const engine::Transform& car = game.GetCar->transform();
  engine::Vector3 ahead = car.forward();
  engine::Vector3 toTarget = level->target[index]->position() - car.position();
  ahead.y = toTarget.y = 0.0f;
  const float off = engine::Vector3::SignedAngle(ahead, toTarget, engine::Vector3::up());
  return engine::Mathf::Clamp(off * kWheelPerDegreeOff, -kMaxWheelAngle, kMaxWheelAngle);
}

// The levels that end in a win zone; the fork-lift (5) and crane (7) levels have their own tests.
inline const std::vector<LevelCase>& AllLevels() {
  static const std::vector<LevelCase> levels = {
      {"lvl1", false, 1},      {"lvl2", false, 2},      {"lvl3", false, 3},      {"lvl4", false, 4},
      {"timer_lvl1", true, 1}, {"timer_lvl2", true, 2}, {"timer_lvl3", true, 3}, {"lvl6", false, 6},
  };
  return levels;
}

// Level 3 opens with a tutorial panel over the wheel; a player reads it and presses its button.
inline void PressThroughTutorialPanel(engine::testing::Stepper& stepper) {
  if (!gameplaytest::TapWidget("ThirdLevelTutorialBTN")) return;
  stepper.Step(3);
}

// "GamePlay" with the level stored for its mode; returns once the level and the vehicle exist
// and the level's tutorial panel, if any, has been read.
inline GameManager* StartLevel(engine::testing::Stepper& stepper, const LevelCase& level) {
  gameplaytest::ResetGameState();
  SaveStaticData::isTimeTrials = level.challenge;
  engine::PlayerPrefs::SetInt(
      level.challenge ? PrefsManager::TIMER_LEVEL : PrefsManager::CLASSIC_LEVEL, level.number);
  GameManager* game = gameplaytest::StartGamePlay(stepper);
  // The vehicle reacts to the level's tagged triggers as the shipped templates will.
  if (game && game->GetCar && !game->GetCar->GetComponent<PlayerTrigger>())
    game->GetCar->AddComponent<PlayerTrigger>();
  if (game) PressThroughTutorialPanel(stepper);
  return game;
}

// The road as a driver sees it: from the start at the origin through the targets in order.
inline std::vector<engine::Vector3> Road(const GetLevelReference& reference) {
  std::vector<engine::Vector3> road{engine::Vector3::zero()};
  for (const auto& target : reference.target)
    if (target) road.push_back(target->position());
  return road;
}

inline std::vector<engine::GameObject*> LevelRoots(const std::string& scene) {
  return engine::SceneManager::GetSceneByName(scene).GetRootGameObjects();
}

}  // namespace leveltest
