#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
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
