/*
 * Supplies the tables of ad units, native load options and native templates that the ad
 * controllers work from. Each unit's identifier goes through one lookup, which reads a setting and
 * falls back to the test unit of the same format, so a build without settings shows test ads. The
 * tables are built afresh on each call and hold no shared state.
 */
#include "content/tables/AdUnits.h"

#include <string>

#include "engine/platform/Settings.h"
#include "sdk/ads/TestUnits.h"

namespace content {
namespace {

using CorvaneAssets::AdMob::AppOpenedAd;
using CorvaneAssets::AdMob::BannerAd;
using CorvaneAssets::AdMob::InterstitiallAd;
using CorvaneAssets::AdMob::InterstitialRewardedAd;
using CorvaneAssets::AdMob::NativeAd;
using CorvaneAssets::AdMob::RewardeddAd;

// The prefix is added here, so callers pass the rest only: "banner.main" reads the setting
// "adUnits.banner.main".
std::string UnitId(const std::string& key, const char* testUnit) {
  return engine::Settings::GetString("adUnits." + key, testUnit);
}

}  // namespace

// With neither setting present both entries hold the same test identifier, and only their index
// tells them apart.
std::vector<InterstitiallAd::InterstitialAdUnit> InterstitialAdUnits() {
  const char* test = sdk::ads::TestUnits::kInterstitial;
  return {{UnitId("interstitial.main", test)}, {UnitId("interstitial.fallback", test)}};
}

std::vector<RewardeddAd::RewardedAdUnit> RewardedAdUnits() {
  const char* test = sdk::ads::TestUnits::kRewarded;
  // The `true` on the middle entry keeps it out of the rotation. It still takes up index 1, so
  // removing it would move the fallback from 2 to 1.
  return {{UnitId("rewarded.main", test)},
          {UnitId("rewarded.reserve", test), true},
          {UnitId("rewarded.fallback", test)}};
}

std::vector<InterstitialRewardedAd::RewardedInterstitialAdUnit> RewardedInterstitialAdUnits() {
  const char* test = sdk::ads::TestUnits::kRewardedInterstitial;
  return {{UnitId("rewardedInterstitial.main", test)},
          {UnitId("rewardedInterstitial.fallback", test)}};
}

// The `false` leaves both units in the rotation; it is spelled out because the orientation comes
// after it.
std::vector<AppOpenedAd::AppOpenAdUnit> AppOpenAdUnits() {
  const char* test = sdk::ads::TestUnits::kAppOpen;
  return {{UnitId("appOpen.main", test), false, sdk::ads::Orientation::Portrait},
          {UnitId("appOpen.fallback", test), false, sdk::ads::Orientation::Portrait}};
}

std::vector<BannerAd::BannerAdUnit> BannerAdUnits() {
  const char* test = sdk::ads::TestUnits::kBanner;
  // The two share a position and differ in type; the rectangle's `true` keeps it from taking turns
  // with the adaptive banner.
  return {{UnitId("banner.main", test), false, sdk::ads::AdPosition::Bottom,
           BannerAd::BannerType::Adaptive},
          {UnitId("banner.rectangle", test), true, sdk::ads::AdPosition::Bottom,
           BannerAd::BannerType::Rectangle}};
}

std::vector<NativeAd::NativeAdUnit> NativeAdUnits() {
  return {{UnitId("native.main", sdk::ads::TestUnits::kNative)}};
}

// One entry with the defaults of the options type, so index 0 exists.
std::vector<sdk::ads::NativeAdOptions> NativeAdOptions() {
  return {sdk::ads::NativeAdOptions{}};
}

std::vector<NativeAd::NativeAdTemplate> NativeAdTemplates() {
  NativeAd::NativeAdTemplate medium;
  medium.Position = sdk::ads::AdPosition::Bottom;
  medium._size = NativeAd::NativeAdTemplate::Size::Medium;
  NativeAd::NativeAdTemplate small;
  small.Position = sdk::ads::AdPosition::Top;
  small._size = NativeAd::NativeAdTemplate::Size::Small;
  // The order is the index: 0 is the medium template, 1 the small one.
  return {medium, small};
}

}  // namespace content
