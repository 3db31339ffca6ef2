/*
 * Turns the button's three ad steps into AdManager calls for the interstitial format, each made
 * with the button's _adIndex and with its own events wrapped by Raise. Load hands over the request
 * and load events, Show the display events, and Instant both sets in one call, load events first.
 */
#include "game/AdMob/InterstitialAdButton.h"

namespace CorvaneAssets::AdMob {

void InterstitialAdButton::Load(AdManager& manager) {
  manager.LoadInterstitialAd(_adIndex, Raise(*this, &InterstitialAdButton::_onAdRequested),
                             Raise(*this, &InterstitialAdButton::_onLoadSuccess),
                             Raise(*this, &InterstitialAdButton::_onLoadFail));
}

void InterstitialAdButton::Show(AdManager& manager) {
  // _reload goes along with this call only; Load and Instant pass no reload choice. No reward
  // event is handed over for this format.
  manager.DisplayInterstitialAd(_adIndex, _reload, Raise(*this, &InterstitialAdButton::_onAdOpen),
                                Raise(*this, &InterstitialAdButton::_onAdClose),
                                Raise(*this, &InterstitialAdButton::_onViewSuccess),
                                Raise(*this, &InterstitialAdButton::_onViewFail));
}

void InterstitialAdButton::Instant(AdManager& manager) {
  manager.InstantInterstitialAd(_adIndex, Raise(*this, &InterstitialAdButton::_onAdRequested),
                                Raise(*this, &InterstitialAdButton::_onLoadSuccess),
                                Raise(*this, &InterstitialAdButton::_onLoadFail),
                                Raise(*this, &InterstitialAdButton::_onAdOpen),
                                Raise(*this, &InterstitialAdButton::_onAdClose),
                                Raise(*this, &InterstitialAdButton::_onViewSuccess),
                                Raise(*this, &InterstitialAdButton::_onViewFail));
}

}  // namespace CorvaneAssets::AdMob
