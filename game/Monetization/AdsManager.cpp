/*
 * Registers itself as the shared instance on waking if none is set; both ad requests ignore their
 * arguments and return at once.
 */
#include "game/Monetization/AdsManager.h"

namespace Mirthwood::Monetization {

void AdsManager::Awake() {
  if (!Instance) Instance = this;
}

void AdsManager::ShowInterstitial(int32_t, bool, std::function<void()>, std::function<void()>,
                                  std::function<void()>) {}

void AdsManager::ShowRewarded(int32_t, bool, std::function<void()>, std::function<void()>,
                              std::function<void()>, std::function<void()>) {}

}  // namespace Mirthwood::Monetization
