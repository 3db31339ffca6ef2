/*
 * Binds the rewarded format to the shared full-screen path; loading goes to AdsRuntime, and the
 * reward callback travels through FullScreenAd to AdsRuntime::Show.
 */
#include "sdk/ads/RewardedAd.h"

#include "sdk/ads/AdsRuntime.h"

namespace sdk::ads {

RewardedAd::RewardedAd(std::string adUnitId)
    : FullScreenAd(AdFormat::Rewarded, std::move(adUnitId)) {}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done) {
  AdsRuntime::LoadFullScreen<RewardedAd>(AdFormat::Rewarded, adUnitId, request, std::move(done));
}

void RewardedAd::Show(std::function<void(const Reward&)> onReward) {
  ShowWithReward(std::move(onReward));
}

}  // namespace sdk::ads
