#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"

namespace sdk::ads {
class Ad;
class AppOpenAd;
class BannerView;
class InterstitialAd;
class RewardedAd;
}  // namespace sdk::ads

// Starts the game-analytics SDK and hands it each paid ad for its own revenue tracking.
class GameAnalyticsManager : public engine::Behaviour {
 public:
  static inline engine::Ref<GameAnalyticsManager> instance;

  // The platform whose impressions the SDK is told to listen to; the game has none of its ads.
  static constexpr const char* kOtherMediationPlatform = "MAX";

  void TrackAdmobAppOpenRevenue(const std::string& adUnitId,
                                const std::shared_ptr<sdk::ads::AppOpenAd>& ad);
  void TrackAdmobBannerRevenue(const std::string& adUnitId,
                               const std::shared_ptr<sdk::ads::BannerView>& ad);
  void TrackAdmobInterstitialRevenue(const std::string& adUnitId,
                                     const std::shared_ptr<sdk::ads::InterstitialAd>& ad);
  void TrackAdmobRewardedRevenue(const std::string& adUnitId,
                                 const std::shared_ptr<sdk::ads::RewardedAd>& ad);

  void Awake() override;
  void Start() override;

 private:
  engine::Routine StartSdk();
  // The SDK reports every later impression of a subscribed ad by itself, so each ad is
  // subscribed once, at its first paid event.
  void Subscribe(const std::string& adUnitId, const std::shared_ptr<sdk::ads::Ad>& ad);
  bool AlreadySubscribed(const std::shared_ptr<sdk::ads::Ad>& ad);

  std::vector<std::weak_ptr<sdk::ads::Ad>> _subscribedAds;
};
