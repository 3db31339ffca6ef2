/*
 * Sets up the shared full-screen controller for interstitial ads and forwards each public call to
 * it. The policy supplies the log lines, the AdManager members, the behaviour switches and a
 * handler that passes paid events on to two revenue trackers. Beyond load, show, instant and
 * destroy, this format offers a load without retry and a way to stop a unit's retries. The base
 * finds the units through UnitSlot and UnitCount, so the list may be filled after construction.
 */
#include "game/AdMob/InterstitiallAd.h"

#include <utility>

#include "game/revenue/GameAnalyticsManager.h"
#include "game/revenue/SolarEngineManager.h"

namespace CorvaneAssets::AdMob {
namespace {

// Reached through the policy's paid pointer, so its signature must match that field. The first
// tracker receives the paid value and the ad; the second receives the unit's identifier and the
// ad, but not the value.
void HandOverPaid(const sdk::ads::AdValue& adValue,
                  const std::shared_ptr<sdk::ads::InterstitialAd>& ad,
                  const std::string& adUnitId) {
  Mirthwood::MMP::SolarEngineManager::trackAdmobAdInterstitialImpression(adValue, ad);
  // The second report depends on an existing instance. While there is none, it is skipped for this
  // payment and nothing here keeps it for later, but the first report has already been made.
  if (GameAnalyticsManager::instance)
    GameAnalyticsManager::instance->TrackAdmobInterstitialRevenue(adUnitId, ad);
}

// Unlike the rewarded interstitial policy, this one fills the one-time and retries-stopped lines,
// because the class has methods for both actions. It also sets a paid handler and grants no
// reward, which fits the empty reward callback passed by the show methods below.
const FullScreenAdPolicy<sdk::ads::InterstitialAd> kPolicy{
    .lines =
        {
            .load = "Admob - Loading Interstitial Ad at Index : ",
            .alreadyLoaded = "Admob - Interstitial Ad already loaded at Index : ",
            .oneTimeLoad = "Admob - Loading Interstitial Ad One Time at Index : ",
            .loaded = "Admob - Interstitial ad Loaded.",
            .loadedNamesResponse = false,
            .loadFailed = "Admob - Error Loading Interstitial Ad : ",
            .show = "Admob - Showing Interstitial ad at index : ",
            .notReady = "Admob - Interstitial Ad Not Ready",
            .unitShows = "Admob - Showing Interstitial Ad",
            .opened = "Admob - Interstitial ad opened.",
            .closed = "Admob - Interstitial ad closed.",
            .failedToShow = "Admob - Interstitial ad Failed to Show. ",
            .impression = "Admob - Interstitial ad recorded an impression.",
            .instantLoad = "Admob - Loading Instant Interstitial Ad at Index : ",
            .instantShow = "Admob - Showing Instant Interstitial ad at index : ",
            .retriesStopped = "Admob - Interstitial Reloading Stopped At Index: ",
        },
    .formatName = "Interstitial",
    .testAdId = InterstitiallAd::TEST_AD_ID,
    .retryCounterStart = InterstitiallAd::kRetryCounterStart,
    .events = &AdManager::InterstitialAdEvents,
    .onScreenFlag = &AdManager::InterstitialAdActive,
    .retryFlagWrittenAtLoad = true,
    .indexedShowForcesRetry = true,
    .lastIndexIgnoresExclusion = false,
    .grantsReward = false,
    .paid = &HandOverPaid,
};

}  // namespace

// Passes 2, the same constant the policy holds, so each unit's counter start agrees with the
// controller's.
InterstitiallAd::InterstitialAdUnit::InterstitialAdUnit(std::string adUnitID,
                                                        bool excludeFromAutoplay)
    : FullScreenAdUnit(std::move(adUnitID), excludeFromAutoplay, kRetryCounterStart) {}

void InterstitiallAd::InterstitialAdUnit::LoadInterstitialAd(bool reload, Callback onAdRequested,
                                                             Callback onLoadSuccess,
                                                             Callback onLoadFail) {
  Load(reload, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail));
}

void InterstitiallAd::InterstitialAdUnit::ShowInterstitialAd(bool reload, bool forceReload,
                                                             Callback onAdOpen, Callback onAdClose,
                                                             Callback onViewSuccess,
                                                             Callback onViewFail) {
  // The caller chooses forceReload here, while the rewarded interstitial unit fixes it to false.
  // The trailing {} is an empty reward callback, as this format has nothing to grant.
  Show(reload, forceReload, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
       std::move(onViewFail), {});
}

void InterstitiallAd::InterstitialAdUnit::DestroyInterstitialAd(bool stopReloading) {
  DestroyAd(stopReloading);
}

InterstitiallAd::InterstitiallAd() : FullScreenAdController(kPolicy) {}

void InterstitiallAd::LoadInterstititalAd(int32_t adIndex, Callback onAdRequested,
                                          Callback onLoadSuccess, Callback onLoadFail) {
  Load(adIndex, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail));
}

void InterstitiallAd::LoadInterstitialAdAuto() {
  // -1 lies outside the list, so no particular unit is asked for and the controller decides.
  LoadInterstititalAd(-1);
}

void InterstitiallAd::LoadInterstitialAdAtIndex(int32_t adIndex) {
  LoadInterstititalAd(adIndex);
}

void InterstitiallAd::LoadInterstititalAdOneTime(int32_t adIndex, Callback onAdRequested,
                                                 Callback onLoadSuccess, Callback onLoadFail) {
  LoadOneTime(adIndex, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail));
}

// A separate overload, because the four-argument one has no default callbacks. Giving it defaults
// would make a call with just an index ambiguous.
void InterstitiallAd::LoadInterstititalAdOneTime(int32_t adIndex) {
  LoadOneTime(adIndex, {}, {}, {});
}

void InterstitiallAd::ShowInterstitialAd(int32_t adIndex, bool reload, Callback onAdOpen,
                                         Callback onAdClose, Callback onViewSuccess,
                                         Callback onViewFail) {
  Show(adIndex, reload, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
       std::move(onViewFail), {});
}

void InterstitiallAd::InstantInterstitial(int32_t adIndex, Callback onAdRequested,
                                          Callback onLoadSuccess, Callback onLoadFail,
                                          Callback onAdOpen, Callback onAdClose,
                                          Callback onViewSuccess, Callback onViewFail) {
  // Load callbacks come first, then those for showing, then the empty reward slot. All have the
  // same type, so the compiler wouldn't notice a wrong order.
  Instant(adIndex, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail),
          std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
          std::move(onViewFail), {});
}

void InterstitiallAd::DestroyInterstitialAd(int32_t adIndex, bool stopReloading) {
  DestroyAds(adIndex, stopReloading);
}

void InterstitiallAd::ResetInterstitialAdRetries(int32_t adIndex) {
  ResetUnitRetries(adIndex);
}

InterstitiallAd::Unit* InterstitiallAd::UnitSlot(int32_t index) {
  // Refuses a negative index before it is cast to an unsigned type. In an empty list UnitCount is
  // 0, so even index 0 gives null.
  if (index < 0 || index >= UnitCount()) return nullptr;
  return &_interstitialAdUnits[static_cast<std::size_t>(index)];
}

int32_t InterstitiallAd::UnitCount() const {
  // Converted to a signed count so that it compares with an int32_t index without turning negative
  // values into large ones.
  return static_cast<int32_t>(_interstitialAdUnits.size());
}

}  // namespace CorvaneAssets::AdMob
