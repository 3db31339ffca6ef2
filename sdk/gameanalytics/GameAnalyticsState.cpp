#include "sdk/gameanalytics/GameAnalyticsState.h"

#include <algorithm>

#include "sdk/common/Journal.h"
#include "sdk/common/StandIns.h"

namespace sdk::gameanalytics {

GameAnalyticsState& GameAnalyticsState::Get() {
  static GameAnalyticsState s;
  static const bool registered = [] {
    StandIns::AddResetHandler("sdk.gameanalytics", [] { s.Clear(); });
    return true;
  }();
  (void)registered;
  StandIns::Install();
  return s;
}

void GameAnalyticsState::Clear() {
  std::lock_guard lock(mutex);
  initialized = false;
  keysSet = false;
  initializeCalls = 0;
  mediation.clear();
  subscriptions.clear();
  records.clear();
}

void GameAnalyticsState::Report(Subscription& subscription) {
  std::shared_ptr<sdk::ads::Ad> ad = subscription.ad.lock();
  if (!ad) return;
  const std::vector<sdk::ads::AdValue> paid = ad->PaidValues();
  std::string source;
  if (auto info = ad->responseInfo(); info && info->loadedAdapter())
    source = info->loadedAdapter()->adSourceName;
  std::lock_guard lock(mutex);
  for (std::size_t i = subscription.reported; i < paid.size(); ++i) {
    // Micros become currency units: 2500000 gives 2.5.
    records.push_back({subscription.adUnitId, ad->format(), source, paid[i],
                       double(paid[i].valueMicros) / 1e6, !initialized});
    Journal::Record("gameanalytics", "AdRevenue",
                    subscription.adUnitId + ": " + paid[i].ToString());
  }
  // The list was read before locking, so it may be older than the count. With 3 reported and a
  // list of 2, the loop adds nothing and max keeps 3, so no impression is recorded twice.
  subscription.reported = std::max(subscription.reported, paid.size());
}

}  // namespace sdk::gameanalytics
