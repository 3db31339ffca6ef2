#include "content/tables/AdUnits.h"

#include <string>

#include "engine/platform/Settings.h"
#include "sdk/ads/TestUnits.h"

namespace content {
namespace {

using CorvaneAssets::AdMob::InterstitiallAd;
using CorvaneAssets::AdMob::InterstitialRewardedAd;
using CorvaneAssets::AdMob::RewardeddAd;

std::string UnitId(const std::string& key, const char* testUnit) {
  return engine::Settings::GetString("adUnits." + key, testUnit);
}

}  // namespace

std::vector<InterstitiallAd::InterstitialAdUnit> InterstitialAdUnits() {
  const char* test = sdk::ads::TestUnits::kInterstitial;
  return {{UnitId("interstitial.main", test)}, {UnitId("interstitial.fallback", test)}};
}

std::vector<RewardeddAd::RewardedAdUnit> RewardedAdUnits() {
  const char* test = sdk::ads::TestUnits::kRewarded;
  return {{UnitId("rewarded.main", test)},
          {UnitId("rewarded.reserve", test), true},
          {UnitId("rewarded.fallback", test)}};
}

std::vector<InterstitialRewardedAd::RewardedInterstitialAdUnit> RewardedInterstitialAdUnits() {
  const char* test = sdk::ads::TestUnits::kRewardedInterstitial;
  return {{UnitId("rewardedInterstitial.main", test)},
          {UnitId("rewardedInterstitial.fallback", test)}};
}

}  // namespace content
