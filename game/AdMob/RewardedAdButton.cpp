/*
 * Turns the button's load, show and instant steps into AdManager calls for rewarded ads, each made
 * with the button's _adIndex and its events wrapped by Raise. The reward event goes along with the
 * two calls that show an ad, and not with a plain load.
 */
#include "game/AdMob/RewardedAdButton.h"

namespace CorvaneAssets::AdMob {

void RewardedAdButton::Load(AdManager& manager) {
  manager.LoadRewardedAd(_adIndex, Raise(*this, &RewardedAdButton::_onAdRequested),
                         Raise(*this, &RewardedAdButton::_onLoadSuccess),
                         Raise(*this, &RewardedAdButton::_onLoadFail));
}

void RewardedAdButton::Show(AdManager& manager) {
  // _reload is passed in this step alone, and _onRewardGranted comes last, after the view events.
  manager.DisplayRewardedAd(_adIndex, _reload, Raise(*this, &RewardedAdButton::_onAdOpen),
                            Raise(*this, &RewardedAdButton::_onAdClose),
                            Raise(*this, &RewardedAdButton::_onViewSuccess),
                            Raise(*this, &RewardedAdButton::_onViewFail),
                            Raise(*this, &RewardedAdButton::_onRewardGranted));
}

void RewardedAdButton::Instant(AdManager& manager) {
  // One call carries both the load and the display events, so no earlier Load by this button is
  // needed.
  manager.InstantRewardedAd(
      _adIndex, Raise(*this, &RewardedAdButton::_onAdRequested),
      Raise(*this, &RewardedAdButton::_onLoadSuccess), Raise(*this, &RewardedAdButton::_onLoadFail),
      Raise(*this, &RewardedAdButton::_onAdOpen), Raise(*this, &RewardedAdButton::_onAdClose),
      Raise(*this, &RewardedAdButton::_onViewSuccess), Raise(*this, &RewardedAdButton::_onViewFail),
      Raise(*this, &RewardedAdButton::_onRewardGranted));
}

}  // namespace CorvaneAssets::AdMob
