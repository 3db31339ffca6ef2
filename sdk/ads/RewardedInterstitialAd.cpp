/*
 * Binds the rewarded interstitial format to the shared full-screen path, with loading and the
 * reward callback both handed on to AdsRuntime.
 */
#include "sdk/ads/RewardedInterstitialAd.h"

#include "sdk/ads/AdsRuntime.h"

namespace sdk::ads {

RewardedInterstitialAd::RewardedInterstitialAd(std::string adUnitId)
    : FullScreenAd(AdFormat::RewardedInterstitial, std::move(adUnitId)) {}

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                                  LoadCallback done) {
  // The format matches the one the constructor gives the base class, so request and ad agree.
  AdsRuntime::LoadFullScreen<RewardedInterstitialAd>(AdFormat::RewardedInterstitial, adUnitId,
                                                     request, std::move(done));
}

void RewardedInterstitialAd::Show(std::function<void(const Reward&)> onReward) {
  ShowWithReward(std::move(onReward));
}

}  // namespace sdk::ads
