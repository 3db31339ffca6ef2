#pragma once

#include <string_view>

namespace sdk::ads {

// The network's published test units, one per format: development builds request these instead
// of their configured units. They always fill.
struct TestUnits {
  static constexpr const char* kAppOpen = "sdk-test/app-open";
  static constexpr const char* kBanner = "sdk-test/banner";
  static constexpr const char* kInterstitial = "sdk-test/interstitial";
  static constexpr const char* kRewarded = "sdk-test/rewarded";
  static constexpr const char* kRewardedInterstitial = "sdk-test/rewarded-interstitial";
  static constexpr const char* kNative = "sdk-test/native";

  static bool IsTestUnit(std::string_view adUnitId) { return adUnitId.starts_with("sdk-test/"); }
};

}  // namespace sdk::ads
