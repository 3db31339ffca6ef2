#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

// The session policy: counts the launches and reports the device once per launch, reports one
// change of connectivity after start-up, shows banner unit 0 again every 10 s, runs the
// interstitial cool-down, and is where the ad placements read their remote switches.
class Session : public engine::Behaviour {
 public:
  static inline engine::Ref<Session> Instance;
  // False while the interstitial cool-down runs; static, so it survives scene reloads.
  static inline bool InterstitialTimerAdShouldShow = true;

  // This launch's session number.
  int32_t session = 0;
  // The device's memory in MB, read when the component begins.
  int32_t ram = 0;
  bool internetOff = false;
  engine::RoutineHandle InterstialAdRoutine;

  // Read afresh from remote configuration at every call; 0 / false without it.
  int64_t LevelWinAdExclude() const;
  int64_t LevelFailAdExclude() const;
  int64_t RestartBTN_AdOnLevel() const;
  int64_t UnlockChallengeMode() const;
  int64_t AppOpenShow_ClassicLevel() const;
  int64_t InterstitialTime() const;
  int64_t SplashAdSessionExclude() const;
  bool Restart_AdOn() const;
  bool StoreBackAd() const;
  bool SettingBackAd() const;
  bool InteriorBackAd() const;
  bool Level_5_CutSceneAd() const;
  bool AppOpenAd_On() const;
  bool InterstitialAdTimerOn() const;
  bool SplashSceneAd() const;

  void Awake() override;
  void Start() override;

  // The close callback of the level-end and panel-exit interstitials.
  void InterstitialTimerAdStart();
  void DeviceEvents();
  // Whether the stored level (less one when `Incremented`) is in the remote comma-separated
  // list `excludeName`; an entry that is not a whole number is skipped with a warning.
  bool ExcludeLevel(const std::string& excludeName, const std::string& prefsName,
                    bool Incremented = false);
  bool LevelFailCount(const std::string& excludeName, int32_t failCount);

 private:
  engine::Routine StartEvent();
  engine::Routine ShowBanner();
  engine::Routine GameplayAdTimerCheckRoutine();

  // One wait, reused by the banner loop for every check.
  engine::WaitForSeconds tenSecondWait{10.0f};
  bool warnedNoToolkit_ = false;
};
