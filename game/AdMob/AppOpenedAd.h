#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"
#include "game/AdMob/AdManager.h"
#include "sdk/ads/AdError.h"
#include "sdk/ads/AdSize.h"
#include "sdk/ads/AdValue.h"
#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/TestUnits.h"

namespace CorvaneAssets::AdMob {

// App-open ads over the editor's list of units: shown when the player comes back to the app.
// A load carries the whole callback set, which the unit keeps with its ad; a loaded ad is
// refreshed after four hours; a show prefers unit 0 and runs its own callbacks at once. Every
// return of the app to the foreground goes to the game's ads facade.
class AppOpenedAd : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  static constexpr const char* TEST_AD_ID = sdk::ads::TestUnits::kAppOpen;
  static constexpr int32_t kRetryCounterStart = 2;
  // A loaded ad is loaded again after this many seconds of game time.
  static constexpr float kRefreshSeconds = 14400.0f;

  class AppOpenAdUnit {
   public:
    AppOpenAdUnit(std::string adUnitID = {}, bool excludeFromAutoplay = false,
                  sdk::ads::Orientation screenOrientation = sdk::ads::Orientation::Current);

    const std::string& AdUnitID() const { return _adUnitID; }
    bool ExcludeFromAutoplay() const { return _excludeFromAutoplay; }
    // Holds an ad the SDK can show.
    bool IsAdAvailable() const;

    void LoadAppOpenAd(bool reloadOnLoadFail, bool reloadAfterCompletion,
                       Callback onAdRequested = {}, Callback onLoadSuccess = {},
                       Callback onLoadFail = {}, Callback onAdOpen = {}, Callback onAdClose = {},
                       Callback onViewSuccess = {}, Callback onViewFail = {});
    void ShowAppOpenAd(Callback onShow = {}, Callback onAdNotAvailable = {},
                       Callback onViewFail = {}, Callback onAdOpen = {}, Callback onAdClose = {});
    void DestroyAppOpenAd(bool stopReloading);
    void ResetReloadRequests();

    const std::shared_ptr<sdk::ads::AppOpenAd>& _appOpenAd() const { return _ad; }
    // Editor data that nothing reads.
    sdk::ads::Orientation _screenOrientation = sdk::ads::Orientation::Current;
    // Four hours after the latest successful load; nothing reads it.
    std::optional<engine::LocalDateTime> _adExpireTime;

   private:
    friend class AppOpenedAd;
    using EventSlot = engine::Event<> AdManager::AdEvents::*;

    void Bind(AppOpenedAd& owner, int32_t index);
    Callback Later(void (AppOpenAdUnit::*step)()) const;
    void Broadcast(Callback callback, EventSlot event) const;

    void Loaded(std::shared_ptr<sdk::ads::AppOpenAd> ad);
    void LoadFailed(bool reloadOnLoadFail, const std::optional<sdk::ads::AdError>& error);
    void Refresh();
    void RetryStep();
    void Reload();
    void CheckAndPerformReload();
    void ForgetAd();
    void Attach(Callback onViewFail, Callback onAdOpen, Callback onAdClose);
    void FailedToShow(const sdk::ads::AdError& error, const Callback& onViewFail);
    void Opened(const Callback& onAdOpen);
    void Closed(const Callback& onAdClose);
    void Impression();

    std::string _adUnitID;
    bool _excludeFromAutoplay = false;
    Callback _onAdRequested;
    Callback _onLoadSuccess;
    Callback _onLoadFail;
    Callback _onAdOpen;
    Callback _onAdClose;
    Callback _onViewSuccess;
    Callback _onViewFail;
    std::shared_ptr<sdk::ads::AppOpenAd> _ad;
    engine::RoutineHandle _adReloadRoutine;
    int32_t _adRequestsSent = kRetryCounterStart;
    bool _reloadOnLoadFail = false;
    bool _reloadAfterCompletion = false;

    engine::Ref<AppOpenedAd> _owner;
    int32_t _index = -1;
  };

  // Editor data; a unit's place in the list is its index.
  std::vector<AppOpenAdUnit> _appOpenAdUnits;

  // Written through the ad manager; nothing here reads it.
  bool RestrictBackgroundAppOpen() const { return _restrictBackgroundAppOpen; }
  void SetRestrictBackgroundAppOpen(bool restrict) { _restrictBackgroundAppOpen = restrict; }
  int32_t lastAdIndex() const { return _lastAdIndex; }

  void LoadAppOpenAd(int32_t adIndex, bool reload, Callback onAdRequested = {},
                     Callback onLoadSuccess = {}, Callback onLoadFail = {}, Callback onAdOpen = {},
                     Callback onAdClose = {}, Callback onViewSuccess = {},
                     Callback onViewFail = {});
  void LoadAppOpenAdAuto();
  void LoadAppOpenAdAtIndex(int32_t adIndex);
  void ShowAppOpenAd(int32_t adIndex = -1, Callback onShow = {}, Callback onAdNotAvailable = {},
                     Callback onViewFail = {}, Callback onAdOpen = {}, Callback onAdClose = {});
  // The unit at the index (the one chosen last for a negative index) holds a ready ad.
  bool IsAdAvailable(int32_t adIndex);
  void DestroyAppOpenAd(int32_t adIndex, bool stopReloading);
  // The unit at that place of the list, or null.
  AppOpenAdUnit* UnitAt(int32_t index);

  // A return to the foreground asks the ads facade for its resume show.
  void OnApplicationPause(bool pause) override;

 private:
  // The seven callbacks of one load, as its caller gave them.
  struct LoadCallbacks {
    Callback onAdRequested, onLoadSuccess, onLoadFail, onAdOpen, onAdClose, onViewSuccess,
        onViewFail;
  };

  void LoadNextInRotation(const LoadCallbacks& callbacks);
  int32_t AdIDIndex();
  int32_t NextUsable(int32_t from);
  void NoteLastIndex(int32_t index, const AppOpenAdUnit& unit);
  Callback Reload(const LoadCallbacks& callbacks);
  Callback RetryStep(const LoadCallbacks& callbacks);
  void ResetReloadRequests();
  Callback Later(void (AppOpenedAd::*step)());
  // The unit, or null with a warning when the index lies outside the list.
  AppOpenAdUnit* Checked(int32_t index);

  int32_t _adIDIndex = 0;
  int32_t _lastAdIndex = 0;
  int32_t _adRequestsSent = kRetryCounterStart;
  engine::RoutineHandle _adReloadRoutine;
  bool _restrictBackgroundAppOpen = false;
};

}  // namespace CorvaneAssets::AdMob
