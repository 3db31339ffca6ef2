#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

class GameManager;
class Tutorial;

// The gameplay scene's menu and HUD: the coin texts, the mode buttons, the level start, the
// challenge-mode unlock and the reward box that every third win fills. Reached through
// Refrence::Instance->UIManager; it has no singleton of its own.
//
// A full box is marked owed until it opens, so a box whose scene was reloaded first (Next
// pressed before the opening) opens at the next start instead of being lost.
class UIManager : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Text>> totalCash;
  engine::Ref<engine::Text> levelText;
  engine::Ref<engine::RectTransform> menuBTN;
  engine::Ref<engine::RectTransform> gamesPanel;
  engine::Ref<engine::RectTransform> menuPanel;
  engine::Ref<engine::RectTransform> switchGearBTN;
  engine::Ref<engine::Text> timerText;
  engine::Ref<engine::RectTransform> arrow;
  engine::Ref<engine::GameObject> congratsPanel;
  engine::Ref<engine::Image> fillBarBox;
  engine::Ref<engine::Text> percentageBoxText;
  int32_t maxProgress = 3;
  int32_t totalLevelWins = 0;
  // [0] the steering-wheel offer, [1] the dashboard-item offer, by the stored "OfferPanel".
  std::vector<engine::Ref<engine::GameObject>> randomPanel;
  engine::Ref<engine::GameObject> gamePlayCashParrent;
  engine::Ref<engine::GameObject> menuMain;
  std::vector<engine::Ref<engine::GameObject>> hideGameObject;
  engine::Ref<engine::GameObject> HandleQuardBikeDashBoard;
  int32_t saveValue = 0;
  engine::Ref<engine::GameObject> restartBTN;
  engine::Ref<engine::GameObject> TimerMode_FailedPanel;
  engine::Ref<engine::GameObject> HealthBar;
  std::vector<engine::Ref<engine::GameObject>> health_Heart;
  // [0] main mode, [1] challenge mode.
  std::vector<engine::Ref<engine::GameObject>> selectedModeIMG;
  engine::Ref<engine::GameObject> lockModeIMG;
  engine::Ref<::Tutorial> tutorial;
  engine::Ref<::GameManager> GameManager;
  engine::Ref<engine::Button> deActiveMenuBTN;
  engine::Ref<engine::ParticleSystem> unLockParticle;
  engine::Ref<engine::GameObject> uiCamera;
  engine::Ref<engine::GameObject> cashPanel;
  engine::Ref<engine::GameObject> freeRewardBTN;
  engine::Ref<engine::GameObject> rewardedAdSteeringBTN;

  // Stored as "UnlockChallengeMode": true exactly when it holds 1.
  static bool UnLock_ChallengeMode();
  static void SetUnLock_ChallengeMode(bool value);

  void Start() override;

  // Writes the stored balance (GameManager.TotalCash) into every coin text.
  void UpdateCash_UI();
  // Writes `shown` instead: the coin count-up animates the displayed number while the stored
  // balance already holds the final value.
  void UpdateCash_UI(int32_t shown);

  // The reward-box step of every won level, in both modes.
  void BoxFillProgress();
  void UpdateFillBar();
  void ResetAllProgress();

  // The level start, at the first applied motor torque.
  void SteeringMove();

  void TimeTrialsLevels(int32_t modeNum);
  void TarnwickMenuClick(int32_t modeNum);
  void MenuBTN_OutOfScene();
  void MenuBTN_EnterScene();
  void SettingClick();
  void ShopClick();
  void RateUs();
  void Privacy();

  void PlayUnLockAnim();

 private:
  void ChallengeUnlockCheck();
  void OpenRewardBox(float delay);
  void ShowOffer();
  void ShowClaimButtons();
  void ShowSelectedMode(int32_t modeNum);
  void WriteCashTexts(int32_t value);
  int32_t BoxSize() const;
  // Logs the challenge form while the challenge mode is on, else the main form, with the
  // mode's stored level plus `levelOffset`.
  void LogModeEvent(std::string_view challengeFormat, std::string_view mainFormat,
                    int32_t levelOffset = 0) const;
};
