#pragma once

#include <vector>

#include "game/AdMob/InterstitialRewardedAd.h"
#include "game/AdMob/InterstitiallAd.h"
#include "game/AdMob/RewardeddAd.h"

namespace content {

// The ad units of the full-screen controllers, in editor order (a unit's place is its index).
// Each identifier is a setting, defaulting to the ads network's test unit of its format:
//   "adUnits.interstitial.main", "adUnits.interstitial.fallback"
//   "adUnits.rewarded.main", "adUnits.rewarded.reserve" (kept out of the rotation),
//   "adUnits.rewarded.fallback"
//   "adUnits.rewardedInterstitial.main", "adUnits.rewardedInterstitial.fallback"
std::vector<CorvaneAssets::AdMob::InterstitiallAd::InterstitialAdUnit> InterstitialAdUnits();
std::vector<CorvaneAssets::AdMob::RewardeddAd::RewardedAdUnit> RewardedAdUnits();
std::vector<CorvaneAssets::AdMob::InterstitialRewardedAd::RewardedInterstitialAdUnit>
RewardedInterstitialAdUnits();

}  // namespace content
