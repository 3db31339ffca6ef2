/*
 * Gives tests a view of the GameAnalyticsState singleton, taking its lock briefly for each
 * question. Lists come back as copies, so a caller can walk them while later reports append to the
 * originals.
 */
#include "sdk/gameanalytics/GameAnalyticsBackend.h"

#include "sdk/gameanalytics/GameAnalyticsState.h"

namespace sdk::gameanalytics {

std::vector<AdRevenueRecord> GameAnalyticsBackend::Records() {
  GameAnalyticsState& s = GameAnalyticsState::Get();
  std::lock_guard lock(s.mutex);
  return s.records;
}

std::vector<std::string> GameAnalyticsBackend::MediationSubscriptions() {
  GameAnalyticsState& s = GameAnalyticsState::Get();
  std::lock_guard lock(s.mutex);
  return s.mediation;
}

std::size_t GameAnalyticsBackend::SubscribedAds() {
  GameAnalyticsState& s = GameAnalyticsState::Get();
  std::lock_guard lock(s.mutex);
  // The map holds its ads weakly, so an ad that has been destroyed still counts until Clear().
  return s.subscriptions.size();
}

int GameAnalyticsBackend::initializeCalls() {
  GameAnalyticsState& s = GameAnalyticsState::Get();
  std::lock_guard lock(s.mutex);
  return s.initializeCalls;
}

bool GameAnalyticsBackend::keysSet() {
  GameAnalyticsState& s = GameAnalyticsState::Get();
  std::lock_guard lock(s.mutex);
  return s.keysSet;
}

}  // namespace sdk::gameanalytics
