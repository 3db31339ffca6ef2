#pragma once

#include "engine/core/Event.h"
#include "game/AdMob/AdButton.h"

namespace CorvaneAssets::AdMob {

// A UI button that shows a rewarded interstitial ad and raises its reward event when the reward is
// earned.
class RewardedInterstitialAdButton : public AdButton {
 public:
  engine::Event<> _onRewardGranted;

  RewardedInterstitialAdButton() : AdButton("RewardedInterstitialAdButton") {}

 protected:
  void Load(AdManager& manager) override;
  void Show(AdManager& manager) override;
  void Instant(AdManager& manager) override;
};

}  // namespace CorvaneAssets::AdMob
