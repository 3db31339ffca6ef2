#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// The session policy and the remote switches of the game's ad placements. So far only the
// remote reads and the cool-down flag; the session count, banner refresh and cool-down routine
// come later.
class Session : public engine::Behaviour {
 public:
  static inline engine::Ref<Session> Instance;
  // False while the interstitial cool-down runs; static, so it survives scene reloads.
  static inline bool InterstitialTimerAdShouldShow = true;

  // Read afresh from remote configuration at every call; 0 / false without it.
  int64_t LevelWinAdExclude() const;
  int64_t LevelFailAdExclude() const;
  int64_t RestartBTN_AdOnLevel() const;
  int64_t UnlockChallengeMode() const;
  bool Restart_AdOn() const;
  bool StoreBackAd() const;
  bool SettingBackAd() const;
  bool InteriorBackAd() const;
  bool Level_5_CutSceneAd() const;

  void Awake() override;

  // The close callback of the level-end and panel-exit interstitials.
  void InterstitialTimerAdStart();
};
