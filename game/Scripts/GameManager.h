#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "engine/time/Routine.h"

namespace engine {
class Material;
class ParticleSystem;
}  // namespace engine

class CameraOrbit;
class Session;
class UIManager;

// The level-flow manager of "GamePlay": level choice and loading, the vehicle spawn, the controls,
// the win and fail sequences, the coin award and the end-panel buttons.
class GameManager : public engine::Behaviour {
 public:
  int32_t totalLevel = 0;
  int32_t timerTotalLevel = 0;
  engine::Ref<engine::Transform> frontPathPoint;
  engine::Ref<engine::Transform> reversePathPoint;
  engine::Ref<engine::Transform> lookAtProxy;
  std::vector<engine::Template> carPrefabs;
  engine::Ref<engine::GameObject> GetCar;
  float startRunValue = 0.9f;
  engine::Ref<engine::GameObject> pathLightParent;
  bool sceneLoaded = false;
  bool isFailed = false;
  bool isWin = false;
  engine::Ref<::UIManager> UIManager;
  int32_t levelCash = 100;
  std::vector<engine::Ref<engine::GameObject>> cashAnim;
  std::string sceneToLoad;
  bool checkWater = false;
  engine::Ref<engine::ParticleSystem> passengerParticle;
  int32_t LevelNo = 0;
  int32_t TimerLevelNo = 0;
  bool stopCameraRotation = false;
  engine::Ref<engine::Transform> currantLocationStore;
  engine::Template jeepVehicle;
  std::vector<std::shared_ptr<engine::Material>> jeepMaterials;
  int32_t materialNo = 0;

  // Persistent counters ("ClassicLevel", "TimerLevel", "TotalCash").
  int32_t ClassicLevel() const;
  void SetClassicLevel(int32_t value);
  int32_t ChallengeLevel() const;
  void SetChallengeLevel(int32_t value);
  int32_t TotalCash() const;
  void SetTotalCash(int32_t value);

  void Start() override;

  // Level choice and loading.
  int32_t GetNextLevel();
  int32_t GetTimerLevel();
  void UnloadScene(const std::string& sceneName);
  void LoadLevelScene(const std::string& activeScene);
  void ReferencePass();
  int32_t ChangeJeepMaterial();

  // Controls, win and fail.
  void win();
  void Failed();
  void DeactiveObject();
  void TimerLevel_DeactiveObject();
  void EnableControler();
  // Stores the balance plus amountToAdd at once and counts the coin texts to it over 1 s of
  // game time; the shop runs it with a negative price.
  engine::Routine AnimateCashAddition(int32_t amountToAdd);

  // End-panel buttons.
  void NexTLevel();
  void TryAgain();
  void TryAgain_ChallengeMode();
  void Restart();
  void ReviveButton();
  void ReviveSuccess();
  void StoreBackAd();
  void SettingBackAd();
  void InteriorBackAd();
  void SkipLevel_5_CutScene();

 private:
  engine::Routine StartSequence();
  engine::Routine LoadLevelRoutine(std::string sceneName);
  // The stored level while it is authored, else the random replay shared by both modes.
  static int32_t ChooseLevel(int32_t stored, int32_t total);
  void WriteLevelLabel(int32_t level);
  void LayOutControls();
  void WinPanelStep();
  void CashAwardStep();
  // Counts the coin texts from `from` to `goal` over 1 s of game time; the store is not touched.
  engine::Routine CountShownCash(int32_t from, int32_t goal);
  void FailPanelStep();
  ::UIManager* Ui() const;
  CameraOrbit* Orbit() const;
  // The panel back buttons: an interstitial outside the cool-down when its switch is on.
  void PanelBackInterstitial(bool (Session::*remoteSwitch)() const);

  // What the coin texts show while a count-up runs; the stored balance is already final then.
  int32_t shownCash_ = 0;
  bool cashCountRunning_ = false;
  uint64_t cashCountGeneration_ = 0;
  // The win's coins, stored at the level advance and not yet counted up on screen.
  int32_t awardToShow_ = 0;
};
