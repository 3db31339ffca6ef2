#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/AdMob/AdManager.h"
#include "sdk/ads/AdError.h"
#include "sdk/ads/AdPosition.h"
#include "sdk/ads/AdSize.h"
#include "sdk/ads/BannerView.h"
#include "sdk/ads/TestUnits.h"

namespace CorvaneAssets::AdMob {

// Banner ads over the editor's list of units. A load always makes a new, hidden view: the
// banner shows only once it is toggled on. Loads by rotation retry at the controller, loads at
// an index retry their unit, collapsible loads never retry.
class BannerAd : public engine::Behaviour {
 public:
  using Callback = std::function<void()>;

  static constexpr const char* TEST_AD_ID = sdk::ads::TestUnits::kBanner;
  static constexpr int32_t kRetryCounterStart = 2;

  class BannerAdUnit {
   public:
    enum class BannerType { Normal = 0, Adaptive = 1, Rectangle = 2 };

    BannerAdUnit(std::string adUnitID = {}, bool excludeFromAutoplay = false,
                 sdk::ads::AdPosition adPosition = sdk::ads::AdPosition::Bottom,
                 BannerType bannerType = BannerType::Normal);

    const std::string& AdUnitID() const { return _adUnitID; }
    bool ExcludeFromAutoplay() const { return _excludeFromAutoplay; }
    // The current view has reported a loaded banner.
    bool isBannerLoaded() const { return _isBannerLoaded; }
    // Has a view that holds a loaded banner.
    bool IsAdAvailable() const;

    void LoadBannerAd(bool reload, bool collapsible, Callback onAdRequested = {},
                      Callback onLoadSuccess = {}, Callback onLoadFail = {},
                      Callback onViewSuccess = {});
    void ToggleBannerAd(bool show);
    void SetBannerAdPosition(sdk::ads::AdPosition adPosition);
    void DestroyBannerAd(bool stopReloading);
    void ResetReloadRequests();

    const std::shared_ptr<sdk::ads::BannerView>& _bannerView() const { return _view; }
    // Editor data: where and how big each new view of this unit is.
    sdk::ads::AdPosition _adPosition = sdk::ads::AdPosition::Bottom;
    BannerType _bannerType = BannerType::Normal;

   private:
    friend class BannerAd;
    using EventSlot = engine::Event<> AdManager::AdEvents::*;

    // One load, as its request carries it.
    struct Request {
      bool reload = false;
      bool collapsible = false;
      Callback onAdRequested, onLoadSuccess, onLoadFail, onViewSuccess;
    };

    void Bind(BannerAd& owner, int32_t index);
    Callback Later(void (BannerAdUnit::*step)()) const;
    void Broadcast(Callback callback, EventSlot event) const;
    void Load(const Request& request);
    void Attach(const Request& request);
    void Loaded(const Request& request);
    void LoadFailed(const Request& request, const sdk::ads::AdError& error);
    void Impression(const Request& request);
    void RetryStep(const Request& request);
    void ForgetView();

    std::string _adUnitID;
    bool _excludeFromAutoplay = false;
    bool _isBannerLoaded = false;
    std::shared_ptr<sdk::ads::BannerView> _view;
    engine::RoutineHandle _adReloadRoutine;
    int32_t _adRequestsSent = kRetryCounterStart;

    engine::Ref<BannerAd> _owner;
    int32_t _index = -1;
  };
  using BannerType = BannerAdUnit::BannerType;

  // Editor data; a unit's place in the list is its index.
  std::vector<BannerAdUnit> _bannerAdUnits;

  // The ads SDK's size of a banner type.
  static sdk::ads::AdSize SizeOf(BannerType bannerType);

  void LoadBannerAd(int32_t adIndex, Callback onAdRequested = {}, Callback onLoadSuccess = {},
                    Callback onLoadFail = {}, Callback onViewSuccess = {});
  void CollapsibleBannerAd(int32_t adIndex, Callback onAdRequested = {},
                           Callback onLoadSuccess = {}, Callback onLoadFail = {},
                           Callback onViewSuccess = {});
  void LoadBannerAdAuto();
  void LoadBannerAdAtIndex(int32_t adIndex);
  void LoadCollapsibleBannerAd(int32_t adIndex);
  // A negative index toggles every unit's view.
  void ToggleBannerAd(int32_t adIndex, bool show);
  void SetBannerAdPosition(int32_t adIndex, sdk::ads::AdPosition adPosition);
  bool IsAdAvailable(int32_t adIndex);
  void DestroyBannerAd(int32_t adIndex, bool stopReloading);
  // The unit at that place of the list, or null.
  BannerAdUnit* UnitAt(int32_t index);
  // Where the next automatic load looks first.
  int32_t adIDIndex() const { return _adIDIndex; }

 private:
  int32_t AdIDIndex();
  Callback RetryStep(Callback onAdRequested, Callback onLoadSuccess, Callback onLoadFail,
                     Callback onViewSuccess);
  void ResetReloadRequests();
  // The unit, or null with a warning when the index lies outside the list.
  BannerAdUnit* Checked(int32_t index);
  void LogLoading(int32_t index, const BannerAdUnit& unit) const;

  int32_t _adIDIndex = 0;
  int32_t _adRequestsSent = kRetryCounterStart;
  engine::RoutineHandle _adReloadRoutine;
};

}  // namespace CorvaneAssets::AdMob
