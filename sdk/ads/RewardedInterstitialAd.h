#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "sdk/ads/AdError.h"
#include "sdk/ads/AdRequest.h"
#include "sdk/ads/FullScreenAd.h"
#include "sdk/ads/Reward.h"

namespace sdk::ads {

// A rewarded interstitial ad: the reward callback gets the reward's type and amount once earned.
class RewardedInterstitialAd final : public FullScreenAd {
 public:
  // Exactly one of the two is set: the loaded ad, or the error.
  using LoadCallback =
      std::function<void(std::shared_ptr<RewardedInterstitialAd> ad, std::optional<AdError> error)>;

  explicit RewardedInterstitialAd(std::string adUnitId);

  // Requests an ad for the unit; the completion comes in a later frame (on the main thread once
  // ad events are raised there).
  static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done);
  void Show(std::function<void(const Reward&)> onReward);
};

}  // namespace sdk::ads
