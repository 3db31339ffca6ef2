#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "content/Content.h"
#include "content/scenes/Services.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/UIManager.h"

// Plays the real "GamePlay" content with the persistent services, as the app boots it.
namespace gameplaytest {

inline void ResetGameState() {
  SaveStaticData::isTimeTrials = false;
  SaveStaticData::storeSceneName.clear();
  SaveStaticData::lastRandomLevel = 0;
  SaveStaticData::restartCheck = false;
  SaveStaticData::jeepRandomMaterialNo = 0;
  engine::PlayerPrefs::UseMemory();
  engine::Debug::ClearLines();
}

// The analytics events in the order the game logged them (the manager's console line, without
// the sender it names for the ads facade's events).
inline std::vector<std::string> LoggedEvents() {
  constexpr std::string_view prefix = "Logging Firebase event ";
  std::vector<std::string> events;
  for (const auto& line : engine::Debug::Lines()) {
    if (!line.text.starts_with(prefix)) continue;
    std::string event = line.text.substr(prefix.size());
    event = event.substr(0, event.rfind(" by "));
    events.push_back(std::move(event));
  }
  return events;
}

inline bool Logged(const std::string& event) {
  for (const auto& logged : LoggedEvents())
    if (logged == event) return true;
  return false;
}

inline GameManager* CurrentGameManager() {
  return Refrence::Instance ? Refrence::Instance->GameManager.get() : nullptr;
}

// The shipped services on a phone without a network: the probe sends nothing, so no test
// reaches the web, and every connectivity twin is the offline one.
inline void BuildOfflineServices() {
  engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
  content::BuildServices();
}

// The level scene and the vehicle are in place.
inline bool GamePlayReady() {
  return CurrentGameManager() && CurrentGameManager()->sceneLoaded;
}

// Loads "GamePlay" and steps until it is ready; false when it never became ready.
inline bool LoadGamePlay(engine::testing::Stepper& stepper) {
  engine::SceneManager::LoadScene("GamePlay");
  stepper.Step();
  return stepper.StepUntil(GamePlayReady, 5.0);
}

// Services first, then "GamePlay"; returns once the level scene and the vehicle are in place.
inline GameManager* StartGamePlay(engine::testing::Stepper& stepper) {
  content::RegisterAll();
  BuildOfflineServices();
  return LoadGamePlay(stepper) ? CurrentGameManager() : nullptr;
}

inline engine::GameObject* Find(const std::string& name) {
  return engine::GameObject::Find(name);
}

// The named widget's rectangle, or null when there is no such widget.
inline engine::RectTransform* RectNamed(const std::string& name) {
  engine::GameObject* object = Find(name);
  return object ? dynamic_cast<engine::RectTransform*>(&object->transform()) : nullptr;
}

// A finger down and up on the middle of the named widget; false when there is none to tap.
inline bool TapWidget(const std::string& name) {
  engine::RectTransform* rect = RectNamed(name);
  if (!rect) return false;
  engine::InputSimulator::Tap(0, rect->screenRect().center());
  return true;
}

// What the first coin text shows.
inline std::string ShownCash() {
  UIManager* ui = Refrence::Instance ? Refrence::Instance->UIManager.get() : nullptr;
  if (!ui || ui->totalCash.empty() || !ui->totalCash[0]) return "";
  return ui->totalCash[0]->text();
}

}  // namespace gameplaytest
