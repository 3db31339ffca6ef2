/*
 * Sets up the shared full-screen controller for rewarded interstitial ads and forwards each public
 * call to it. The constant policy carries the log lines, the AdManager members and the switches in
 * which this format differs from others, and the constructor hands it to the base. Calls on the
 * controller take an index, calls on a unit act on that unit alone, and both end in the shared
 * Load, Show and destroy code. The base reaches the units back through UnitSlot and UnitCount,
 * which are the only access it gets here to the typed list.
 */
#include "game/AdMob/InterstitialRewardedAd.h"

#include <utility>

namespace CorvaneAssets::AdMob {
namespace {

// The null lines belong to actions this class doesn't offer: it has no one-time load and no method
// that stops a unit's retries. Every true or false switch here is the opposite of the one in the
// plain interstitial policy, so a policy can't be copied from one format to the other. Designated
// initializers must stay in the order in which the policy type declares its fields.
const FullScreenAdPolicy<sdk::ads::RewardedInterstitialAd> kPolicy{
    .lines =
        {
            .load = "Loading Rewarded Interstitial Ad at Index : ",
            .alreadyLoaded = "Rewarded Interstitial Ad already loaded at Index : ",
            .oneTimeLoad = nullptr,
            .loaded = "Rewarded Interstitial Ad Loaded : ",
            .loadedNamesResponse = true,
            .loadFailed = "Error Loading Rewarded Interstitial Ad : ",
            .show = "Showing Rewarded Interstitial ad at index : ",
            .notReady = "Rewarded Interstitial Ad Not Ready",
            .unitShows = "Showing Rewarded Interstitial Ad",
            .opened = "Rewarded Interstitial ad opened.",
            .closed = "Rewarded Interstitial ad closed.",
            .failedToShow = "Rewarded Interstitial ad Failed to Show. ",
            .impression = "Rewarded Interstitial ad recorded an impression.",
            .instantLoad = "Loading Instant Rewarded Interstitial Ad at Index : ",
            .instantShow = "Showing Instant Rewarded Interstitial ad at index : ",
            .retriesStopped = nullptr,
        },
    .formatName = "Rewarded Interstitial",
    .testAdId = InterstitialRewardedAd::TEST_AD_ID,
    .retryCounterStart = InterstitialRewardedAd::kRetryCounterStart,
    .events = &AdManager::RewardedInterstitialAdEvents,
    .onScreenFlag = &AdManager::RewardedInterstitialAdActive,
    .retryFlagWrittenAtLoad = false,
    .indexedShowForcesRetry = false,
    .lastIndexIgnoresExclusion = true,
    .grantsReward = true,
    .paid = nullptr,
};

}  // namespace

// Uses the same kRetryCounterStart as the policy, so unit and controller can't drift apart when
// the constant changes.
InterstitialRewardedAd::RewardedInterstitialAdUnit::RewardedInterstitialAdUnit(
    std::string adUnitID, bool excludeFromAutoplay)
    : FullScreenAdUnit(std::move(adUnitID), excludeFromAutoplay, kRetryCounterStart) {}

void InterstitialRewardedAd::RewardedInterstitialAdUnit::LoadRewardedInterstitialAd(
    bool reload, Callback onAdRequested, Callback onLoadSuccess, Callback onLoadFail) {
  Load(reload, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail));
}

void InterstitialRewardedAd::RewardedInterstitialAdUnit::ShowRewardedInterstitialAd(
    bool reload, Callback onAdOpen, Callback onAdClose, Callback onViewSuccess, Callback onViewFail,
    Callback onRewardGranted) {
  // The second argument, forceReload, is fixed to false, so a show through this unit never asks
  // for its retry to be turned on. The callbacks share one type, so a swapped pair would still
  // compile.
  Show(reload, false, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
       std::move(onViewFail), std::move(onRewardGranted));
}

void InterstitialRewardedAd::RewardedInterstitialAdUnit::DestroyRewardedInterstitialAd(
    bool stopReloading) {
  DestroyAd(stopReloading);
}

InterstitialRewardedAd::InterstitialRewardedAd() : FullScreenAdController(kPolicy) {}

void InterstitialRewardedAd::LoadRewardedInterstitialAd(int32_t adIndex, Callback onAdRequested,
                                                        Callback onLoadSuccess,
                                                        Callback onLoadFail) {
  Load(adIndex, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail));
}

void InterstitialRewardedAd::LoadRewardedInterstitialAdAuto() {
  // -1 is no place in the list and UnitSlot answers null for it, so this load names no unit and
  // leaves the choice to the controller.
  LoadRewardedInterstitialAd(-1);
}

void InterstitialRewardedAd::LoadRewardedInterstitialAdAtIndex(int32_t adIndex) {
  LoadRewardedInterstitialAd(adIndex);
}

void InterstitialRewardedAd::ShowRewardedInterstitialAd(int32_t adIndex, bool reload,
                                                        Callback onAdOpen, Callback onAdClose,
                                                        Callback onViewSuccess, Callback onViewFail,
                                                        Callback onRewardGranted) {
  Show(adIndex, reload, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
       std::move(onViewFail), std::move(onRewardGranted));
}

void InterstitialRewardedAd::InstantRewardedInterstitial(int32_t adIndex, Callback onAdRequested,
                                                         Callback onLoadSuccess,
                                                         Callback onLoadFail, Callback onAdOpen,
                                                         Callback onAdClose, Callback onViewSuccess,
                                                         Callback onViewFail,
                                                         Callback onRewardGranted) {
  Instant(adIndex, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail),
          std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
          std::move(onViewFail), std::move(onRewardGranted));
}

void InterstitialRewardedAd::DestroyRewardedInterstitialAd(int32_t adIndex, bool stopReloading) {
  DestroyAds(adIndex, stopReloading);
}

// Bounds are checked on the signed index before the cast, since -1 as std::size_t would become a
// huge position. With three units, 0 to 2 give a unit, while -1 and 3 give null. The pointer leads
// into the vector, so adding or removing units can leave it dangling; fetch it again by index
// after any wait.
InterstitialRewardedAd::Unit* InterstitialRewardedAd::UnitSlot(int32_t index) {
  if (index < 0 || index >= UnitCount()) return nullptr;
  return &_rewardedInterstitialAdUnits[static_cast<std::size_t>(index)];
}

int32_t InterstitialRewardedAd::UnitCount() const {
  return static_cast<int32_t>(_rewardedInterstitialAdUnits.size());
}

}  // namespace CorvaneAssets::AdMob
