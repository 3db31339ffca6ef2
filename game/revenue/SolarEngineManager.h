#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "sdk/ads/AdValue.h"

namespace sdk::ads {
class AppOpenAd;
class BannerView;
class InterstitialAd;
class RewardedAd;
class RewardedInterstitialAd;
}  // namespace sdk::ads

namespace Mirthwood::MMP {

// Starts the attribution SDK and turns each paid ad impression into one impression record.
class SolarEngineManager : public engine::Behaviour {
 public:
  std::string appKey;

  static void trackAdmobAdAppOpenImpression(const sdk::ads::AdValue& adValue,
                                            const std::shared_ptr<sdk::ads::AppOpenAd>& appOpenAd);
  static void trackAdmobAdBannerImpression(const sdk::ads::AdValue& adValue,
                                           const std::shared_ptr<sdk::ads::BannerView>& bannerView);
  static void trackAdmobAdInterstitialImpression(
      const sdk::ads::AdValue& adValue,
      const std::shared_ptr<sdk::ads::InterstitialAd>& interstitialAd);
  static void trackAdmobAdRewardedImpression(
      const sdk::ads::AdValue& adValue, const std::shared_ptr<sdk::ads::RewardedAd>& rewardedAd);
  static void trackAdmobAdRewardedInterImpression(
      const sdk::ads::AdValue& adValue,
      const std::shared_ptr<sdk::ads::RewardedInterstitialAd>& rewardedAdInter);
  static void trackAdImpression(const std::string& adPlatform, double revenue);
};

}  // namespace Mirthwood::MMP
