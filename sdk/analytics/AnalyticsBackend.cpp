/*
 * Gives tests their view of the one AnalyticsState that the SDK side also works on. The script
 * accessors return references into that state, so a reply queued through them is what RemoteConfig
 * takes on its next call. The readers of events and values return copies made under the state's
 * mutex, so a test can look at them while completions on other threads go on changing the
 * originals.
 */
#include "sdk/analytics/AnalyticsBackend.h"

#include "sdk/analytics/AnalyticsState.h"

namespace sdk::analytics {

Script<DependencyResult>& AnalyticsBackend::DependencyCheck() {
  return AnalyticsState::Get().dependencyCheck;
}
Script<InstanceIdResult>& AnalyticsBackend::AppInstanceId() {
  return AnalyticsState::Get().instanceId;
}
Script<TaskStatus>& AnalyticsBackend::SetDefaults() {
  return AnalyticsState::Get().setDefaults;
}
Script<FetchResult>& AnalyticsBackend::Fetch() {
  return AnalyticsState::Get().fetch;
}
Script<TaskStatus>& AnalyticsBackend::Activate() {
  return AnalyticsState::Get().activate;
}

// Replaces the whole set, so a key left out of `values` is gone from the server. A later fetch
// sees the change; values already fetched or activated stay as they are.
void AnalyticsBackend::SetServerValues(const std::map<std::string, ConfigVariant>& values) {
  AnalyticsState& s = AnalyticsState::Get();
  std::lock_guard lock(s.mutex);
  s.serverValues.clear();
  for (const auto& [key, value] : values) s.serverValues[key] = ConfigValue::ToText(value);
}

std::vector<SentEvent> AnalyticsBackend::Events() {
  AnalyticsState& s = AnalyticsState::Get();
  std::lock_guard lock(s.mutex);
  return s.events;
}

std::vector<std::string> AnalyticsBackend::EventNames() {
  std::vector<std::string> names;
  // Events() has released the lock by the time it returns its copy, so the loop runs without
  // holding it.
  for (const auto& e : Events()) names.push_back(e.name);
  return names;
}

std::map<std::string, std::string> AnalyticsBackend::Defaults() {
  AnalyticsState& s = AnalyticsState::Get();
  std::lock_guard lock(s.mutex);
  return s.defaults;
}

std::map<std::string, std::string> AnalyticsBackend::ActiveValues() {
  AnalyticsState& s = AnalyticsState::Get();
  std::lock_guard lock(s.mutex);
  return s.active;
}

}  // namespace sdk::analytics
