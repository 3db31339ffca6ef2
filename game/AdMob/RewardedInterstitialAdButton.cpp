/*
 * Connects the button's three ad actions to the ad manager. Load passes callbacks for the request
 * and its result, Show passes those for the display and the reward, and Instant passes both groups
 * in one call. No result is handled here: an outcome comes back through a callback built by Raise
 * from one of the button's event members.
 */
#include "game/AdMob/RewardedInterstitialAdButton.h"

namespace CorvaneAssets::AdMob {

void RewardedInterstitialAdButton::Load(AdManager& manager) {
  manager.LoadRewardedInterstitialAd(_adIndex,
                                     Raise(*this, &RewardedInterstitialAdButton::_onAdRequested),
                                     Raise(*this, &RewardedInterstitialAdButton::_onLoadSuccess),
                                     Raise(*this, &RewardedInterstitialAdButton::_onLoadFail));
}

void RewardedInterstitialAdButton::Show(AdManager& manager) {
  // Show is the one action that also hands over _reload; Load and Instant give the manager just
  // the index and callbacks.
  manager.DisplayRewardedInterstitialAd(
      _adIndex, _reload, Raise(*this, &RewardedInterstitialAdButton::_onAdOpen),
      Raise(*this, &RewardedInterstitialAdButton::_onAdClose),
      Raise(*this, &RewardedInterstitialAdButton::_onViewSuccess),
      Raise(*this, &RewardedInterstitialAdButton::_onViewFail),
      Raise(*this, &RewardedInterstitialAdButton::_onRewardGranted));
}

void RewardedInterstitialAdButton::Instant(AdManager& manager) {
  manager.InstantRewardedInterstitialAd(
      _adIndex, Raise(*this, &RewardedInterstitialAdButton::_onAdRequested),
      Raise(*this, &RewardedInterstitialAdButton::_onLoadSuccess),
      Raise(*this, &RewardedInterstitialAdButton::_onLoadFail),
      Raise(*this, &RewardedInterstitialAdButton::_onAdOpen),
      Raise(*this, &RewardedInterstitialAdButton::_onAdClose),
      Raise(*this, &RewardedInterstitialAdButton::_onViewSuccess),
      Raise(*this, &RewardedInterstitialAdButton::_onViewFail),
      Raise(*this, &RewardedInterstitialAdButton::_onRewardGranted));
}

}  // namespace CorvaneAssets::AdMob
