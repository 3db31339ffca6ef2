#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "game/AdMob/AdManager.h"
#include "sdk/ads/AdValue.h"

namespace CorvaneAssets::AdMob {

// The console lines of one full-screen format. Lines that name a unit get the index, " with ID : "
// and the unit's configured identifier appended; null means the format has no such line.
struct FullScreenAdLines {
  const char* load;
  const char* alreadyLoaded;
  const char* oneTimeLoad;
  const char* loaded;
  bool loadedNamesResponse;
  const char* loadFailed;
  const char* show;
  const char* notReady;
  const char* unitShows;
  const char* opened;
  const char* closed;
  const char* failedToShow;
  const char* impression;
  const char* instantLoad;
  const char* instantShow;
  const char* retriesStopped;
};

// Everything in which the rewarded, interstitial and rewarded-interstitial controllers differ;
// each controller's source holds its own row.
template <class AdT>
struct FullScreenAdPolicy {
  using PaidHandOver = void (*)(const sdk::ads::AdValue& adValue, const std::shared_ptr<AdT>& ad,
                                const std::string& adUnitId);

  FullScreenAdLines lines;
  // "Rewarded", "Interstitial", "Rewarded Interstitial": names the format in our own warnings.
  const char* formatName;
  const char* testAdId;
  // Start and reset value of both back-off counters.
  int32_t retryCounterStart;
  AdManager::AdEvents& (AdManager::*events)();
  std::atomic<bool> AdManager::*onScreenFlag;
  // The unit's retry flag is written when its load starts (and by a forced show), and read when
  // the load fails; otherwise the load carries it and writes it at the failure.
  bool retryFlagWrittenAtLoad;
  // A show at an index also forces the unit's retry flag on.
  bool indexedShowForcesRetry;
  // A load at an index, and a ready cursor unit, set the last index even for excluded units.
  bool lastIndexIgnoresExclusion;
  bool grantsReward;
  // None: paid events reach no reporter.
  PaidHandOver paid;
};

}  // namespace CorvaneAssets::AdMob
