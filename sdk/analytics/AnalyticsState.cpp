#include "sdk/analytics/AnalyticsState.h"

#include "sdk/analytics/InstanceIdStore.h"
#include "sdk/analytics/Outbox.h"
#include "sdk/common/StandIns.h"

namespace sdk::analytics {

AnalyticsState& AnalyticsState::Get() {
  // Both statics are initialized once even under concurrent first calls, so the reset handler is
  // added a single time.
  static AnalyticsState s;
  static const bool registered = [] {
    StandIns::AddResetHandler("sdk.analytics", [] { s.Clear(); });
    return true;
  }();
  (void)registered;
  StandIns::Install();
  return s;
}

void AnalyticsState::Clear() {
  dependencyCheck.Reset();
  instanceId.Reset();
  setDefaults.Reset();
  fetch.Reset();
  activate.Reset();
  Outbox::Reset();
  InstanceIdStore::Forget();
  std::lock_guard lock(mutex);
  collectionEnabled = true;
  events.clear();
  serverValues.clear();
  defaults.clear();
  fetched.clear();
  active.clear();
  fetchedPending = false;
  info = {};
  lastSuccessSeconds.reset();
}

}  // namespace sdk::analytics
