#pragma once

#include <vector>

#include "game/AdMob/AppOpenedAd.h"
#include "game/AdMob/BannerAd.h"
#include "game/AdMob/InterstitialRewardedAd.h"
#include "game/AdMob/InterstitiallAd.h"
#include "game/AdMob/RewardeddAd.h"
#include "game/AdMob/Scripts/NativeAd.h"
#include "sdk/ads/NativeAdOptions.h"

namespace content {

// The ad units of every controller, in editor order (a unit's place is its index).
// Each identifier is a setting, defaulting to the ads network's test unit of its format:
//   "adUnits.interstitial.main", "adUnits.interstitial.fallback"
//   "adUnits.rewarded.main", "adUnits.rewarded.reserve" (kept out of the rotation),
//   "adUnits.rewarded.fallback"
//   "adUnits.rewardedInterstitial.main", "adUnits.rewardedInterstitial.fallback"
//   "adUnits.appOpen.main", "adUnits.appOpen.fallback"
//   "adUnits.banner.main" (adaptive, at the bottom), "adUnits.banner.rectangle" (a medium
//   rectangle at the bottom, kept out of the rotation)
//   "adUnits.native.main"
std::vector<CorvaneAssets::AdMob::InterstitiallAd::InterstitialAdUnit> InterstitialAdUnits();
std::vector<CorvaneAssets::AdMob::RewardeddAd::RewardedAdUnit> RewardedAdUnits();
std::vector<CorvaneAssets::AdMob::InterstitialRewardedAd::RewardedInterstitialAdUnit>
RewardedInterstitialAdUnits();
std::vector<CorvaneAssets::AdMob::AppOpenedAd::AppOpenAdUnit> AppOpenAdUnits();
std::vector<CorvaneAssets::AdMob::BannerAd::BannerAdUnit> BannerAdUnits();
std::vector<CorvaneAssets::AdMob::NativeAd::NativeAdUnit> NativeAdUnits();
// The native load options (0: any media, choices at the top right) and templates (0: the
// medium template at the bottom, 1: the small one at the top).
std::vector<sdk::ads::NativeAdOptions> NativeAdOptions();
std::vector<CorvaneAssets::AdMob::NativeAd::NativeAdTemplate> NativeAdTemplates();

}  // namespace content
