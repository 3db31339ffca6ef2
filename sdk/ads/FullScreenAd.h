#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "sdk/ads/Ad.h"
#include "sdk/ads/AdError.h"
#include "sdk/ads/Reward.h"

namespace sdk::ads {

// An ad that covers the screen when shown: app open, interstitial, rewarded, rewarded
// interstitial. A show runs the network's show script for its unit; showing an ad that cannot be
// shown raises onFailedToShow in a later frame.
class FullScreenAd : public Ad {
 public:
  // True from the fill until the ad is shown or destroyed.
  bool CanShow() const;
  bool shown() const { return shown_.load(); }
  // From opened until closed or failed to show.
  bool onScreen() const { return onScreen_.load(); }

  engine::Event<> onOpened;
  engine::Event<> onClosed;
  engine::Event<const AdError&> onFailedToShow;

 protected:
  FullScreenAd(AdFormat format, std::string adUnitId);
  void ShowWithReward(std::function<void(const Reward&)> onReward);

 private:
  friend class AdsRuntime;

  std::atomic<bool> loaded_{false};
  std::atomic<bool> shown_{false};
  std::atomic<bool> onScreen_{false};
};

}  // namespace sdk::ads
