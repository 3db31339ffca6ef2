/*
 * Declares the rewarded form of the full-screen ad controller, with its unit type and the editable
 * unit list. Callers work by list index through the controller, which finds a unit through the two
 * protected overrides; a unit can also be loaded, shown and destroyed directly.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/AdMob/FullScreenAdController.h"
#include "sdk/ads/RewardedAd.h"
#include "sdk/ads/TestUnits.h"

namespace CorvaneAssets::AdMob {

// Rewarded ads over the editor's list of units.
class RewardeddAd : public FullScreenAdController<sdk::ads::RewardedAd> {
 public:
  static constexpr const char* TEST_AD_ID = sdk::ads::TestUnits::kRewarded;
  // Used twice, by the unit's constructor and by the controller's policy, so both start counting
  // retries from the same number. Change it here rather than in either place.
  static constexpr int32_t kRetryCounterStart = 2;

  class RewardedAdUnit : public FullScreenAdUnit<sdk::ads::RewardedAd> {
   public:
    // The defaults make a unit default-constructible, so the list can grow by blank entries. Such
    // a unit has an empty ID and takes part in autoplay.
    RewardedAdUnit(std::string adUnitID = {}, bool excludeFromAutoplay = false);

    void LoadRewardedAd(bool reload, Callback onAdRequested = {}, Callback onLoadSuccess = {},
                        Callback onLoadFail = {});
    void ShowRewardedAd(bool reload, Callback onAdOpen = {}, Callback onAdClose = {},
                        Callback onViewSuccess = {}, Callback onViewFail = {},
                        Callback onRewardGranted = {});
    void DestroyRewardedAd(bool stopReloading);
    const std::shared_ptr<sdk::ads::RewardedAd>& _rewardedAd() const { return ad(); }
  };

  // Editor data; a unit's place in the list is its index.
  std::vector<RewardedAdUnit> _rewardedAdUnits;

  RewardeddAd();

  void LoadRewardedAd(int32_t adIndex, Callback onAdRequested = {}, Callback onLoadSuccess = {},
                      Callback onLoadFail = {});
  void LoadRewardedAdAuto();
  void LoadRewardedAdAtIndex(int32_t adIndex);
  // reload has no default, unlike the callbacks, so the caller must decide it for each show.
  void ShowRewardedAd(int32_t adIndex, bool reload, Callback onAdOpen = {}, Callback onAdClose = {},
                      Callback onViewSuccess = {}, Callback onViewFail = {},
                      Callback onRewardGranted = {});
  void InstantRewarded(int32_t adIndex, Callback onAdRequested = {}, Callback onLoadSuccess = {},
                       Callback onLoadFail = {}, Callback onAdOpen = {}, Callback onAdClose = {},
                       Callback onViewSuccess = {}, Callback onViewFail = {},
                       Callback onRewardGranted = {});
  void DestroyRewardedAd(int32_t adIndex, bool stopReloading);

 protected:
  Unit* UnitSlot(int32_t index) override;
  int32_t UnitCount() const override;
};

}  // namespace CorvaneAssets::AdMob
