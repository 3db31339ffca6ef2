/*
 * Fits the shared full-screen ad controller to rewarded ads. The public methods forward to the
 * base's Load, Show, Instant and DestroyAds, which do the work, while kPolicy supplies the log
 * lines, event set, on-screen flag and paid hook that make it a rewarded controller. Control comes
 * back from the base through UnitSlot and UnitCount, which give access to the unit list, and
 * through HandOverPaid, which reports revenue to two analytics services.
 */
#include "game/AdMob/RewardeddAd.h"

#include <utility>

#include "game/revenue/GameAnalyticsManager.h"
#include "game/revenue/SolarEngineManager.h"

namespace CorvaneAssets::AdMob {
namespace {

// The two services receive different data: SolarEngine gets the paid value with the ad,
// GameAnalytics gets the unit ID with the ad and no value. SolarEngine is called through a static
// method without a check, while GameAnalytics is skipped when its instance is null.
void HandOverPaid(const sdk::ads::AdValue& adValue, const std::shared_ptr<sdk::ads::RewardedAd>& ad,
                  const std::string& adUnitId) {
  Mirthwood::MMP::SolarEngineManager::trackAdmobAdRewardedImpression(adValue, ad);
  if (GameAnalyticsManager::instance)
    GameAnalyticsManager::instance->TrackAdmobRewardedRevenue(adUnitId, ad);
}

// One constant policy serves every RewardeddAd, so an edit here changes all of them. Designated
// initialisers must follow the order in which the struct declares its fields; a new entry put out
// of order does not compile.
const FullScreenAdPolicy<sdk::ads::RewardedAd> kPolicy{
    .lines =
        {
            .load = "Admob - Loading Rewarded Ad at Index : ",
            .alreadyLoaded = "Admob - Rewarded Ad already loaded at Index : ",
            .oneTimeLoad = nullptr,
            .loaded = "Admob - Rewarded Ad Loaded : ",
            .loadedNamesResponse = true,
            .loadFailed = "Admob - Error Loading Rewarded Ad : ",
            .show = "Admob - Showing Rewarded ad at index : ",
            .notReady = "Admob - Rewarded Ad Not Ready",
            .unitShows = "Admob - Showing Rewarded Ad",
            .opened = "Admob - Rewarded ad opened.",
            .closed = "Admob - Rewarded ad closed.",
            .failedToShow = "Admob - Rewarded ad Failed to Show. ",
            .impression = "Admob - Rewarded ad recorded an impression.",
            .instantLoad = "Admob - Loading Instant Rewarded Ad at Index : ",
            .instantShow = "Admob - Showing Instant Rewarded ad at index : ",
            .retriesStopped = nullptr,
        },
    .formatName = "Rewarded",
    .testAdId = RewardeddAd::TEST_AD_ID,
    .retryCounterStart = RewardeddAd::kRetryCounterStart,
    .events = &AdManager::RewardedAdEvents,
    .onScreenFlag = &AdManager::RewardedAdActive,
    .retryFlagWrittenAtLoad = false,
    .indexedShowForcesRetry = false,
    .lastIndexIgnoresExclusion = false,
    .grantsReward = true,
    .paid = &HandOverPaid,
};

}  // namespace

RewardeddAd::RewardedAdUnit::RewardedAdUnit(std::string adUnitID, bool excludeFromAutoplay)
    : FullScreenAdUnit(std::move(adUnitID), excludeFromAutoplay, kRetryCounterStart) {}

void RewardeddAd::RewardedAdUnit::LoadRewardedAd(bool reload, Callback onAdRequested,
                                                 Callback onLoadSuccess, Callback onLoadFail) {
  Load(reload, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail));
}

void RewardeddAd::RewardedAdUnit::ShowRewardedAd(bool reload, Callback onAdOpen, Callback onAdClose,
                                                 Callback onViewSuccess, Callback onViewFail,
                                                 Callback onRewardGranted) {
  Show(reload, false, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
       std::move(onViewFail), std::move(onRewardGranted));
}

void RewardeddAd::RewardedAdUnit::DestroyRewardedAd(bool stopReloading) {
  DestroyAd(stopReloading);
}

RewardeddAd::RewardeddAd() : FullScreenAdController(kPolicy) {}

void RewardeddAd::LoadRewardedAd(int32_t adIndex, Callback onAdRequested, Callback onLoadSuccess,
                                 Callback onLoadFail) {
  // Callbacks arrive by value and are moved on, so they must not be used after this call. One that
  // the caller left out travels on as a default-constructed callback.
  Load(adIndex, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail));
}

void RewardeddAd::LoadRewardedAdAuto() {
  // -1 is no place in the list, and UnitSlot answers null for it, so the choice of unit is left to
  // the base's Load.
  LoadRewardedAd(-1);
}

void RewardeddAd::LoadRewardedAdAtIndex(int32_t adIndex) {
  LoadRewardedAd(adIndex);
}

void RewardeddAd::ShowRewardedAd(int32_t adIndex, bool reload, Callback onAdOpen,
                                 Callback onAdClose, Callback onViewSuccess, Callback onViewFail,
                                 Callback onRewardGranted) {
  Show(adIndex, reload, std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
       std::move(onViewFail), std::move(onRewardGranted));
}

void RewardeddAd::InstantRewarded(int32_t adIndex, Callback onAdRequested, Callback onLoadSuccess,
                                  Callback onLoadFail, Callback onAdOpen, Callback onAdClose,
                                  Callback onViewSuccess, Callback onViewFail,
                                  Callback onRewardGranted) {
  Instant(adIndex, std::move(onAdRequested), std::move(onLoadSuccess), std::move(onLoadFail),
          std::move(onAdOpen), std::move(onAdClose), std::move(onViewSuccess),
          std::move(onViewFail), std::move(onRewardGranted));
}

void RewardeddAd::DestroyRewardedAd(int32_t adIndex, bool stopReloading) {
  DestroyAds(adIndex, stopReloading);
}

RewardeddAd::Unit* RewardeddAd::UnitSlot(int32_t index) {
  // With three units, indexes 0 to 2 give a unit, while -1 and 3 give null. The sign is tested
  // before the cast, since a negative index cast to size_t would become a huge one. The pointer
  // leads into the vector, so it must not be kept across a change to the list.
  if (index < 0 || index >= UnitCount()) return nullptr;
  return &_rewardedAdUnits[static_cast<std::size_t>(index)];
}

int32_t RewardeddAd::UnitCount() const {
  // The cast keeps the comparison in UnitSlot signed. An empty list counts 0, which makes UnitSlot
  // refuse every index.
  return static_cast<int32_t>(_rewardedAdUnits.size());
}

}  // namespace CorvaneAssets::AdMob
