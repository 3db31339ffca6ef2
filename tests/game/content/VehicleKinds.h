#pragma once

#include <functional>

#include "content/Content.h"
#include "content/templates/Vehicles.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/testing/Stepper.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "tests/game/Scripts/GamePlayHarness.h"

// Content's "GamePlay" on the main level stored, with the level's car made another kind of
// vehicle (a fork lift, a quad bike ...) before it is spawned.
namespace vehiclekinds {

using Kind = std::function<void(SetReferenceCarGameObject&)>;

inline GameManager* StartGamePlayWith(engine::testing::Stepper& stepper, const Kind& kind) {
  content::RegisterAll();
  gameplaytest::BuildOfflineServices();
  engine::SceneManager::LoadScene("GamePlay");
  stepper.Step();
  GameManager* game = gameplaytest::CurrentGameManager();
  if (!game) return nullptr;
  for (auto& prefab : game->carPrefabs)
    prefab = engine::Template("Car", [kind]() -> engine::GameObject& {
      engine::GameObject& car = content::CarTemplate().Build();
      if (auto* sheet = car.GetComponent<SetReferenceCarGameObject>()) kind(*sheet);
      return car;
    });
  const bool ready = stepper.StepUntil(gameplaytest::GamePlayReady, 5.0);
  return ready ? gameplaytest::CurrentGameManager() : nullptr;
}

}  // namespace vehiclekinds
