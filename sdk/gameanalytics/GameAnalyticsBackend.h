#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "sdk/gameanalytics/AdRevenueRecord.h"

namespace sdk::gameanalytics {

// The tests' side of the game-analytics stand-in: what it was told and what it reported.
class GameAnalyticsBackend {
 public:
  static std::vector<AdRevenueRecord> Records();
  static std::vector<std::string> MediationSubscriptions();
  static std::size_t SubscribedAds();
  static int initializeCalls();
  // Both keys were found in the settings at the last initialisation.
  static bool keysSet();
};

}  // namespace sdk::gameanalytics
