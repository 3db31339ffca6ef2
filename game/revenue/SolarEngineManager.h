/*
 * Declares the component that starts the attribution SDK and the static calls that report ad
 * revenue to it. An instance matters only for the key and the delayed start, so an ad callback can
 * report without finding the component first.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/time/Routine.h"
#include "sdk/ads/AdValue.h"

namespace sdk::ads {
// Forward declarations are enough, since the ads appear here only inside shared pointers passed by
// reference.
class Ad;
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
  // The attribution service's application key; a secret, so it is never logged.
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
  // Expects US dollars for one impression, not micros or a per-thousand price: the function
  // multiplies by 1000 itself.
  static void trackAdImpression(const std::string& adPlatform, double revenue);

  void Start() override;

 private:
  engine::Routine StartSdk();
  static void TrackAdmobImpression(const sdk::ads::AdValue& adValue,
                                   const std::shared_ptr<sdk::ads::Ad>& ad);
};

}  // namespace Mirthwood::MMP
