/*
 * Declares the rewarded interstitial format as a typed layer over the shared controller: a unit
 * class, the list of units, and public methods that take a unit's index. The callbacks default to
 * empty, so callers pass just the ones they need, in order. The two protected overrides let the
 * base walk the list without knowing its element type.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/AdMob/FullScreenAdController.h"
#include "sdk/ads/RewardedInterstitialAd.h"
#include "sdk/ads/TestUnits.h"

namespace CorvaneAssets::AdMob {

// Rewarded interstitial ads over the editor's list of units. They report no revenue.
class InterstitialRewardedAd : public FullScreenAdController<sdk::ads::RewardedInterstitialAd> {
 public:
  static constexpr const char* TEST_AD_ID = sdk::ads::TestUnits::kRewardedInterstitial;
  // Read by both the policy and the unit constructor; plain interstitials start at 2 instead.
  static constexpr int32_t kRetryCounterStart = 0;

  class RewardedInterstitialAdUnit : public FullScreenAdUnit<sdk::ads::RewardedInterstitialAd> {
   public:
    // The defaults make a unit default-constructible, which the vector needs to grow by resize.
    RewardedInterstitialAdUnit(std::string adUnitID = {}, bool excludeFromAutoplay = false);

    void LoadRewardedInterstitialAd(bool reload, Callback onAdRequested = {},
                                    Callback onLoadSuccess = {}, Callback onLoadFail = {});
    void ShowRewardedInterstitialAd(bool reload, Callback onAdOpen = {}, Callback onAdClose = {},
                                    Callback onViewSuccess = {}, Callback onViewFail = {},
                                    Callback onRewardGranted = {});
    void DestroyRewardedInterstitialAd(bool stopReloading);
    // Refers to the unit's own pointer, which is null while no ad is held and changes when the
    // unit drops or replaces its ad. Copy the shared_ptr to keep an ad alive beyond that.
    const std::shared_ptr<sdk::ads::RewardedInterstitialAd>& _rewardedInterstitialAd() const {
      return ad();
    }
  };

  // Editor data; a unit's place in the list is its index.
  std::vector<RewardedInterstitialAdUnit> _rewardedInterstitialAdUnits;

  InterstitialRewardedAd();

  void LoadRewardedInterstitialAd(int32_t adIndex, Callback onAdRequested = {},
                                  Callback onLoadSuccess = {}, Callback onLoadFail = {});
  void LoadRewardedInterstitialAdAuto();
  void LoadRewardedInterstitialAdAtIndex(int32_t adIndex);
  void ShowRewardedInterstitialAd(int32_t adIndex, bool reload, Callback onAdOpen = {},
                                  Callback onAdClose = {}, Callback onViewSuccess = {},
                                  Callback onViewFail = {}, Callback onRewardGranted = {});
  void InstantRewardedInterstitial(int32_t adIndex, Callback onAdRequested = {},
                                   Callback onLoadSuccess = {}, Callback onLoadFail = {},
                                   Callback onAdOpen = {}, Callback onAdClose = {},
                                   Callback onViewSuccess = {}, Callback onViewFail = {},
                                   Callback onRewardGranted = {});
  void DestroyRewardedInterstitialAd(int32_t adIndex, bool stopReloading);

 protected:
  // Null for an index outside the list, so callers must check the result.
  Unit* UnitSlot(int32_t index) override;
  int32_t UnitCount() const override;
};

}  // namespace CorvaneAssets::AdMob
