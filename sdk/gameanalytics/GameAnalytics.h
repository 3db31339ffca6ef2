#pragma once

#include <memory>
#include <string>

#include "sdk/ads/Ad.h"

namespace sdk::gameanalytics {

// The game-analytics SDK as the game calls it. Its keys are settings (the settings' sdkKeys map
// under kGameKeySetting and kSecretKeySetting), read at initialisation and never logged.
class GameAnalytics {
 public:
  static constexpr const char* kGameKeySetting = "gameAnalyticsGameKey";
  static constexpr const char* kSecretKeySetting = "gameAnalyticsSecretKey";

  static void Initialize();
  static bool initialized();
  // Listens to the impressions of another mediation platform (none in this game).
  static void SubscribeMediationImpressions(const std::string& platform);
  // From now on every paid impression of this ad is reported with the given unit, including the
  // one being paid when it is subscribed from a paid handler. The same ad subscribed again
  // reports each impression once all the same.
  static void SubscribeAd(const std::string& adUnitId, const std::shared_ptr<sdk::ads::Ad>& ad);
};

}  // namespace sdk::gameanalytics
