#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/Monetization/AdTypes.h"

namespace Mirthwood::Monetization {

// The game's door to full-screen ads: interstitials and rewarded ads from a main and a fallback
// slot behind a loading overlay, the app-open preload once the remote data is in, and the
// app-open show when the app comes back to the foreground. Every placement is reported.
class AdsManager : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  static inline engine::Ref<AdsManager> Instance;
  // While set, a return to the foreground shows no app-open ad: a full-screen ad of ours is up,
  // or has just closed and the app has not come back from it yet.
  static inline bool app_state_change_check = false;

  // Editor data.
  AD_Type Interstitial_Type;
  AD_Type RVD_Type;
  AD_Type Appopen_Type;
  engine::Ref<engine::GameObject> adLoading;
  // Real seconds between the overlay going up and the interstitial or app-open show.
  float adLoadingWait = 0.0f;

  engine::RoutineHandle adLoadingRoutine;
  // Rewarded requests in a row that found no ready ad while ads could be served.
  int32_t AdNotAvailable = 0;
  // The unique-click window is open.
  bool IsEventTimerDeactive = false;
  float EventTimer = 0.0f;
  const float EventTimerVal = 3.0f;

  // The stored main-mode level when the facade was made; the app-open preload's gate.
  int32_t getClassicLevel = 0;
  engine::RoutineHandle AppOpenAdNotAvailable_Coroutine;
  bool timeFinished = false;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

  void ShowInterstitial(int32_t adIndex = -1, bool reload = true, Callback onAdOpen = {},
                        Callback onAdClose = {}, Callback onViewFail = {});
  void ShowRewarded(int32_t adIndex = -1, bool reload = true, Callback onViewSuccess = {},
                    Callback onAdClose = {}, Callback onViewFail = {},
                    Callback onRewardGranted = {});
  void RVD_OnlineOffline_Events();
  void AdloadingEnable();
  void AdloadingDisable();

  bool CheckCanShowAd(AD_TYPE adType) const;
  bool IsInterstitialAvailable(AD_TYPE adType) const;
  bool IsRewardedAvailable(AD_TYPE adType) const;
  bool CanShow_Main_Ads(AD_TYPE adType) const;
  bool Check_Interstitial_Available(AD_TYPE adType) const;
  bool Check_Rewarded_Available(AD_TYPE adType) const;
  bool CanShow_Ads() const;
  bool Check_Any_Interstitial_Available() const;
  bool Check_Rewarded_Available() const;
  void ToggleBanner(AD_TYPE adType, int32_t adIndex, bool show);

  // The app-open show on a resume; the argument is never used.
  void Show_AppOpen(Callback onAppOpenAdNotAvailabl = {});
  bool CanShowAppOpen() const;
  // Waits at launch for an app-open ad (with a time-out) and shows it, then for an
  // interstitial.
  engine::Routine WaitForAdLoading();

 private:
  void Show_Interstitial(AD_TYPE ad_Type, int32_t adIndex, bool reload, Callback onAdOpen,
                         Callback onAdClose, Callback onViewFail, const std::string& FirebaseKey);
  void Show_Rewarded(AD_TYPE ad_Type, int32_t adIndex, bool reload, Callback onViewSuccess,
                     Callback onAdClose, Callback onViewFail, Callback onRewardGranted,
                     const std::string& FirebaseKey);
  // Overlay on, then `action` after `wait` real seconds; only the newest such show runs.
  void ShowBehindOverlay(Callback action);
  engine::Routine DelayedCall(float wait, Callback action);
  void StartEventTimer();
  engine::Routine WithDelay();

  void Show_AppOpen(AD_TYPE adType);
  engine::Routine PreloadAppOpen();
  bool AppOpenGateOpen() const;
  engine::Routine LoadAppOpen(AD_TYPE ad_Type, int32_t adIndex = -1, bool reload = true);
  engine::Routine AppOpenAdNotAvailable();
  engine::Routine TimeOutCheck();
  void RestrictBackgroundAppOpenForFallback();
  bool IsAppOpenAvailable(AD_TYPE adType) const;
  bool Check_AppOpen_Available(AD_TYPE adType) const;

  // The resume guard: a full-screen ad of ours came up, or went away.
  void FullScreenAdUp();
  void FullScreenAdGone();
  engine::Routine ClearResumeGuardAtFrameEnd(uint64_t generation);

  void LogEvent(const std::string& eventName, const engine::Object* sender) const;
  void LogEvent(const std::string& eventName) const;

  // The guard waits for the resume that follows the close of our last full-screen ad.
  bool guardAwaitsResume_ = false;
  uint64_t guardGeneration_ = 0;
};

}  // namespace Mirthwood::Monetization
