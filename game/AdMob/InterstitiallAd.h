#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/AdMob/FullScreenAdController.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/TestUnits.h"

namespace CorvaneAssets::AdMob {

// Interstitial ads over the editor's list of units.
class InterstitiallAd : public FullScreenAdController<sdk::ads::InterstitialAd> {
 public:
  static constexpr const char* TEST_AD_ID = sdk::ads::TestUnits::kInterstitial;
  static constexpr int32_t kRetryCounterStart = 2;

  class InterstitialAdUnit : public FullScreenAdUnit<sdk::ads::InterstitialAd> {
   public:
    InterstitialAdUnit(std::string adUnitID = {}, bool excludeFromAutoplay = false);

    void LoadInterstitialAd(bool reload, Callback onAdRequested = {}, Callback onLoadSuccess = {},
                            Callback onLoadFail = {});
    // `forceReload` also turns the unit's retry on, for the reload after this ad.
    void ShowInterstitialAd(bool reload, bool forceReload, Callback onAdOpen = {},
                            Callback onAdClose = {}, Callback onViewSuccess = {},
                            Callback onViewFail = {});
    void DestroyInterstitialAd(bool stopReloading);
    const std::shared_ptr<sdk::ads::InterstitialAd>& _interstitialAd() const { return ad(); }
  };

  // Editor data; a unit's place in the list is its index.
  std::vector<InterstitialAdUnit> _interstitialAdUnits;

  InterstitiallAd();

  void LoadInterstititalAd(int32_t adIndex, Callback onAdRequested = {},
                           Callback onLoadSuccess = {}, Callback onLoadFail = {});
  void LoadInterstitialAdAuto();
  void LoadInterstitialAdAtIndex(int32_t adIndex);
  // A load at an index whose failure is not retried.
  void LoadInterstititalAdOneTime(int32_t adIndex, Callback onAdRequested, Callback onLoadSuccess,
                                  Callback onLoadFail);
  void LoadInterstititalAdOneTime(int32_t adIndex);
  void ShowInterstitialAd(int32_t adIndex, bool reload, Callback onAdOpen = {},
                          Callback onAdClose = {}, Callback onViewSuccess = {},
                          Callback onViewFail = {});
  void InstantInterstitial(int32_t adIndex, Callback onAdRequested = {},
                           Callback onLoadSuccess = {}, Callback onLoadFail = {},
                           Callback onAdOpen = {}, Callback onAdClose = {},
                           Callback onViewSuccess = {}, Callback onViewFail = {});
  void DestroyInterstitialAd(int32_t adIndex, bool stopReloading);
  // Stops the unit's own retries, also for a load already under way; the rotation's retries go on.
  void ResetInterstitialAdRetries(int32_t adIndex);

 protected:
  Unit* UnitSlot(int32_t index) override;
  int32_t UnitCount() const override;
};

}  // namespace CorvaneAssets::AdMob
