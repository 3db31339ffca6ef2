/*
 * Answers whether a full-screen ad can still be shown, and forwards show requests to AdsRuntime
 * without checking that first.
 */
#include "sdk/ads/FullScreenAd.h"

#include "sdk/ads/AdsRuntime.h"

namespace sdk::ads {

FullScreenAd::FullScreenAd(AdFormat format, std::string adUnitId)
    : Ad(format, std::move(adUnitId)) {}

bool FullScreenAd::CanShow() const {
  return loaded_ && !shown_ && !destroyed();
}

void FullScreenAd::ShowWithReward(std::function<void(const Reward&)> onReward) {
  AdsRuntime::Show(*this, std::move(onReward));
}

}  // namespace sdk::ads
