#include "game/Monetization/AdsManager.h"

#include <utility>

namespace Mirthwood::Monetization {

void AdsManager::Awake() {
  if (!Instance) Instance = this;
}

void AdsManager::ShowInterstitial(int32_t adIndex, bool reload, std::function<void()> onAdOpen,
                                  std::function<void()> onAdClose,
                                  std::function<void()> onViewFail) {
  ++interstitialRequests_;
  lastInterstitial_ = {adIndex, reload, std::move(onAdOpen), std::move(onAdClose),
                       std::move(onViewFail)};
}

void AdsManager::ShowRewarded(int32_t adIndex, bool reload, std::function<void()> onViewSuccess,
                              std::function<void()> onAdClose, std::function<void()> onViewFail,
                              std::function<void()> onRewardGranted) {
  ++rewardedRequests_;
  lastRewarded_ = {adIndex,
                   reload,
                   std::move(onViewSuccess),
                   std::move(onAdClose),
                   std::move(onViewFail),
                   std::move(onRewardGranted)};
}

void AdsManager::Show_AppOpen() {}

}  // namespace Mirthwood::Monetization
