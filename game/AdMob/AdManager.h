#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "sdk/ads/AdPosition.h"
#include "sdk/ads/AdRequest.h"

namespace CorvaneAssets::AdMob {

class AdMobInitialization;
class AppOpenedAd;
class BannerAd;
class InterstitiallAd;
class InterstitialRewardedAd;
class NativeAd;
class RewardeddAd;

// The one door to the ad toolkit: starts it (consent, SDK, the replay of requests made too
// early), forwards every operation to its format's controller when an ad may be served, else
// queues loads for the next connection and drops shows, and offers the controllers the result
// broadcast, ad requests and timed retries. A format whose controller is missing does
// nothing, and its availability test answers false.
class AdManager : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  // The nine result events of one format, raised by its controller after the caller's callback.
  class AdEvents {
   public:
    engine::Event<> OnAdRequested;
    engine::Event<> OnAdLoadSuccess;
    engine::Event<> OnAdLoadFail;
    engine::Event<> OnAdCalled;
    engine::Event<> OnAdOpen;
    engine::Event<> OnAdClose;
    engine::Event<> OnAdViewSuccess;
    engine::Event<> OnAdViewFail;
    engine::Event<> OnRewardGranted;
  };

  static inline engine::Ref<AdManager> Main;

  // Editor data: the pause between two replayed requests, read when the component wakes.
  float _loadRequestsDelay = 0.0f;
  engine::Event<> _onAdNotAvailable;
  engine::Event<> _onInstantAdLoading;
  engine::Event<> _onInstantAdFinished;

  // A full-screen ad of that format is on screen; written by its controller.
  std::atomic<bool> RewardedAdActive{false};
  std::atomic<bool> InterstitialAdActive{false};
  std::atomic<bool> RewardedInterstitialAdActive{false};

  // Goes on once the ads SDK has reported its initialisation.
  engine::WaitUntil _waitForInitialization;

  AdManager();
  ~AdManager() override;

  // The first of `first` and `second` that is set, or both in that order.
  static Callback Chain(Callback first, Callback second);

  bool CanShowAd() const;
  bool CanShowAppOpenAd() const;
  int32_t LastRewardedAdIndex() const;
  bool RestrictBackgroundAppOpen() const;
  void SetRestrictBackgroundAppOpen(bool restrict);

  AdEvents& BannerAdEvents() { return _bannerAdEvents; }
  AdEvents& InterstitialAdEvents() { return _interstitialAdEvents; }
  AdEvents& RewardedAdEvents() { return _rewardedAdEvents; }
  AdEvents& RewardedInterstitialAdEvents() { return _rewardedInterstitialAdEvents; }
  AdEvents& AppOpenAdEvents() { return _appOpenAdEvents; }

  // Banner.
  void DestroyBannerAd(int32_t adIndex, bool stopReloading);
  void DisplayBannerAd(int32_t adIndex, Callback onAdRequested = {}, Callback onLoadSuccess = {},
                       Callback onLoadFail = {}, Callback onViewSuccess = {});
  void CollapsibleBannerAd(int32_t adIndex, Callback onAdRequested = {},
                           Callback onLoadSuccess = {}, Callback onLoadFail = {},
                           Callback onViewSuccess = {});
  void ToggleBannerAd(int32_t adIndex, bool show);
  void SetBannerAdPosition(int32_t adIndex, sdk::ads::AdPosition adPosition);
  bool IsBannerAvailable(int32_t adIndex) const;

  // Native.
  void LoadNativeAd(int32_t adIndex, int32_t optionsIndex, Callback onLoadSuccess = {},
                    Callback onLoadFail = {}, Callback onViewSuccess = {});
  void ShowNativeAd(int32_t adIndex, int32_t templateIndex, Callback onViewSuccess = {});
  void ToggleNativeAd(int32_t adIndex, bool show);
  bool IsNativeAvailable(int32_t adIndex) const;

  // Interstitial.
  void LoadInterstitialAd(int32_t adIndex, Callback onAdRequested = {}, Callback onLoadSuccess = {},
                          Callback onLoadFail = {});
  void LoadInterstitialAdOneTime(int32_t adIndex, Callback onAdRequested = {},
                                 Callback onLoadSuccess = {}, Callback onLoadFail = {});
  void DisplayInterstitialAd(int32_t adIndex, bool reload, Callback onAdOpen = {},
                             Callback onAdClose = {}, Callback onViewSuccess = {},
                             Callback onViewFail = {});
  void InstantInterstitialAd(int32_t adIndex, Callback onAdRequested = {},
                             Callback onLoadSuccess = {}, Callback onLoadFail = {},
                             Callback onAdOpen = {}, Callback onAdClose = {},
                             Callback onViewSuccess = {}, Callback onViewFail = {});
  void StopInterstitialLoading(int32_t adIndex);
  bool IsInterstitialAvailable(int32_t adIndex) const;

  // Rewarded interstitial.
  void LoadRewardedInterstitialAd(int32_t adIndex, Callback onAdRequested = {},
                                  Callback onLoadSuccess = {}, Callback onLoadFail = {});
  void DisplayRewardedInterstitialAd(int32_t adIndex, bool reload, Callback onAdOpen = {},
                                     Callback onAdClose = {}, Callback onViewSuccess = {},
                                     Callback onViewFail = {}, Callback onRewardGranted = {});
  void InstantRewardedInterstitialAd(int32_t adIndex, Callback onAdRequested = {},
                                     Callback onLoadSuccess = {}, Callback onLoadFail = {},
                                     Callback onAdOpen = {}, Callback onAdClose = {},
                                     Callback onViewSuccess = {}, Callback onViewFail = {},
                                     Callback onRewardGranted = {});
  bool IsRewardedInterstitialAvailable(int32_t adIndex) const;

  // Rewarded.
  void LoadRewardedAd(int32_t adIndex, Callback onAdRequested = {}, Callback onLoadSuccess = {},
                      Callback onLoadFail = {});
  void DisplayRewardedAd(int32_t adIndex, bool reload, Callback onAdOpen = {},
                         Callback onAdClose = {}, Callback onViewSuccess = {},
                         Callback onViewFail = {}, Callback onRewardGranted = {});
  void InstantRewardedAd(int32_t adIndex, Callback onAdRequested = {}, Callback onLoadSuccess = {},
                         Callback onLoadFail = {}, Callback onAdOpen = {}, Callback onAdClose = {},
                         Callback onViewSuccess = {}, Callback onViewFail = {},
                         Callback onRewardGranted = {});
  void StopRewardedLoading(int32_t adIndex);
  bool IsRewardedAvailable(int32_t adIndex) const;

  // App open.
  void LoadAppOpenAd(int32_t adIndex, bool reload, Callback onAdRequested = {},
                     Callback onLoadSuccess = {}, Callback onLoadFail = {}, Callback onAdOpen = {},
                     Callback onAdClose = {}, Callback onViewSuccess = {},
                     Callback onViewFail = {});
  void LoadAppOpenAd(int32_t adIndex);
  void ShowAppopenAd(int32_t adIndex, Callback onShow = {}, Callback onAdNotAvailable = {},
                     Callback onViewFail = {}, Callback onAdOpen = {}, Callback onAdClose = {});
  bool IsAppOpenAvailable(int32_t adIndex) const;

  // For the controllers.
  // Runs the action on the main thread in the ads SDK's next executor update.
  void BroadcastAdResult(Callback adEvent);
  sdk::ads::AdRequest GenerateAdRequest(bool collapsible, Callback adRequestEvent);
  // After `reloadDelay` seconds of game time: `reloadMethod` when an ad may be served, else it
  // waits in the queue for the next connection and `noConnectionCallback` runs.
  engine::RoutineHandle ReloadAd(float reloadDelay, Callback reloadMethod,
                                 Callback noConnectionCallback);
  void StopReloading(engine::RoutineHandle reloadRoutine);

  void Awake() override;
  void Start() override;

 private:
  engine::Routine StartRoutine();
  engine::Routine ReloadRoutine(float reloadDelay, Callback reloadMethod,
                                Callback noConnectionCallback);
  bool Initialized() const;
  // Queues the call for the next connection when no ad may be served; answers whether it did.
  bool Deferred(Callback call);
  // The app-open controller below the manager when none was found at creation.
  AppOpenedAd* AppOpenBelow() const;
  Callback EditorEvent(engine::Event<> AdManager::*event);
  void RaiseCalled(AdEvents& events) { events.OnAdCalled.Invoke(); }

  engine::Ref<AdMobInitialization> _adMobInit;
  engine::Ref<BannerAd> _bannerAd;
  engine::Ref<NativeAd> _nativeAd;
  engine::Ref<AppOpenedAd> _appOpenedAd;
  engine::Ref<InterstitiallAd> _interstitiallAd;
  engine::Ref<RewardeddAd> _rewardeddAd;
  engine::Ref<InterstitialRewardedAd> _interstitialRewardedAd;

  // Set by the SDK's initialisation callback, which may run on a worker thread after the
  // component has gone, so the flag is shared.
  std::shared_ptr<std::atomic<bool>> _initialized;
  bool _gdprConcluded = false;

  AdEvents _bannerAdEvents;
  AdEvents _interstitialAdEvents;
  AdEvents _rewardedAdEvents;
  AdEvents _rewardedInterstitialAdEvents;
  AdEvents _appOpenAdEvents;

  engine::WaitForSeconds _adRequestWait{0.0f};
  std::deque<Callback> _adLoadRequests;
};

}  // namespace CorvaneAssets::AdMob
