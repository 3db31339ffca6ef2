#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "sdk/ads/Ad.h"
#include "sdk/gameanalytics/AdRevenueRecord.h"

namespace sdk::gameanalytics {

// One subscribed ad and how many of its paid impressions have been reported.
struct Subscription {
  std::weak_ptr<sdk::ads::Ad> ad;
  std::string adUnitId;
  std::size_t reported = 0;
};

// Everything the game-analytics stand-in holds; guarded by `mutex`.
struct GameAnalyticsState {
  // Installs the stand-ins and this state's reset step on first use.
  static GameAnalyticsState& Get();
  void Clear();
  // Reports the paid impressions of the subscription not reported yet.
  void Report(Subscription& subscription);

  std::mutex mutex;
  bool initialized = false;
  bool keysSet = false;
  int initializeCalls = 0;
  std::vector<std::string> mediation;
  std::map<uint64_t, std::shared_ptr<Subscription>> subscriptions;
  std::vector<AdRevenueRecord> records;
};

}  // namespace sdk::gameanalytics
