/*
 * Binds the interstitial format to the shared full-screen path: AdsRuntime does the loading,
 * FullScreenAd passes on the show.
 */
#include "sdk/ads/InterstitialAd.h"

#include "sdk/ads/AdsRuntime.h"

namespace sdk::ads {

InterstitialAd::InterstitialAd(std::string adUnitId)
    : FullScreenAd(AdFormat::Interstitial, std::move(adUnitId)) {}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request,
                          LoadCallback done) {
  AdsRuntime::LoadFullScreen<InterstitialAd>(AdFormat::Interstitial, adUnitId, request,
                                             std::move(done));
}

void InterstitialAd::Show() {
  // Interstitials grant nothing, so no reward callback is passed.
  ShowWithReward(nullptr);
}

}  // namespace sdk::ads
