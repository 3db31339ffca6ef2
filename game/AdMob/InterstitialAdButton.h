#pragma once

#include "game/AdMob/AdButton.h"

namespace CorvaneAssets::AdMob {

// A UI button that shows an interstitial ad.
class InterstitialAdButton : public AdButton {
 public:
  InterstitialAdButton() : AdButton("InterstitialAdButton") {}

 protected:
  void Load(AdManager& manager) override;
  void Show(AdManager& manager) override;
  void Instant(AdManager& manager) override;
};

}  // namespace CorvaneAssets::AdMob
