/*
 * Gives tests access to the AttributionState that the Attribution calls write to. The two scripts
 * are handed out by reference, to be filled before the call they should answer; everything else is
 * read under the state's mutex and returned by value, so a result doesn't follow later calls.
 */
#include "sdk/attribution/AttributionBackend.h"

#include "sdk/attribution/AttributionState.h"

namespace sdk::attribution {

Script<int>& AttributionBackend::InitResult() {
  return AttributionState::Get().initResult;
}

Script<AttributionResult>& AttributionBackend::AttributionData() {
  return AttributionState::Get().attribution;
}

std::vector<AdImpression> AttributionBackend::Impressions() {
  AttributionState& s = AttributionState::Get();
  std::lock_guard lock(s.mutex);
  return s.impressions;
}

bool AttributionBackend::preInitialized() {
  AttributionState& s = AttributionState::Get();
  std::lock_guard lock(s.mutex);
  return s.preInitialized;
}

int AttributionBackend::initializeCalls() {
  AttributionState& s = AttributionState::Get();
  std::lock_guard lock(s.mutex);
  return s.initializeCalls;
}

// Empty until Initialize has run since the last reset; the copy includes the callbacks.
std::optional<InitSettings> AttributionBackend::LastSettings() {
  AttributionState& s = AttributionState::Get();
  std::lock_guard lock(s.mutex);
  return s.settings;
}

std::optional<RemoteConfigSettings> AttributionBackend::LastRemoteConfig() {
  AttributionState& s = AttributionState::Get();
  std::lock_guard lock(s.mutex);
  return s.remoteConfig;
}

bool AttributionBackend::HasAppKey() {
  AttributionState& s = AttributionState::Get();
  std::lock_guard lock(s.mutex);
  return !s.appKey.empty();
}

// An empty stored key matches nothing, so AppKeyMatches("") is false even when no key was given.
bool AttributionBackend::AppKeyMatches(const std::string& key) {
  AttributionState& s = AttributionState::Get();
  std::lock_guard lock(s.mutex);
  return !s.appKey.empty() && s.appKey == key;
}

}  // namespace sdk::attribution
