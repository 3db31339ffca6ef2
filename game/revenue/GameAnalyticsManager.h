#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace sdk::ads {
class AppOpenAd;
class BannerView;
class InterstitialAd;
class RewardedAd;
}  // namespace sdk::ads

// Starts the game-analytics SDK and hands it each paid ad for its own revenue tracking.
class GameAnalyticsManager : public engine::Behaviour {
 public:
  static inline engine::Ref<GameAnalyticsManager> instance;

  void TrackAdmobAppOpenRevenue(const std::string& adUnitId,
                                const std::shared_ptr<sdk::ads::AppOpenAd>& ad);
  void TrackAdmobBannerRevenue(const std::string& adUnitId,
                               const std::shared_ptr<sdk::ads::BannerView>& ad);
  void TrackAdmobInterstitialRevenue(const std::string& adUnitId,
                                     const std::shared_ptr<sdk::ads::InterstitialAd>& ad);
  void TrackAdmobRewardedRevenue(const std::string& adUnitId,
                                 const std::shared_ptr<sdk::ads::RewardedAd>& ad);
};
