/*
 * Sends loading through the full-screen path shared in AdsRuntime and shows the ad without a
 * reward callback, since app-open ads earn none.
 */
#include "sdk/ads/AppOpenAd.h"

#include "sdk/ads/AdsRuntime.h"

namespace sdk::ads {

AppOpenAd::AppOpenAd(std::string adUnitId) : FullScreenAd(AdFormat::AppOpen, std::move(adUnitId)) {}

void AppOpenAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback done) {
  AdsRuntime::LoadFullScreen<AppOpenAd>(AdFormat::AppOpen, adUnitId, request, std::move(done));
}

void AppOpenAd::Show() {
  ShowWithReward(nullptr);
}

}  // namespace sdk::ads
