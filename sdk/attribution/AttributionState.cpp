#include "sdk/attribution/AttributionState.h"

#include "sdk/common/StandIns.h"

namespace sdk::attribution {

AttributionState& AttributionState::Get() {
  static AttributionState s;
  static const bool registered = [] {
    StandIns::AddResetHandler("sdk.attribution", [] { s.Clear(); });
    return true;
  }();
  (void)registered;
  // Repeated on each call because Install does nothing off the main thread; a later call from
  // there catches up.
  StandIns::Install();
  return s;
}

void AttributionState::Clear() {
  // The scripts lock themselves; `mutex` is needed for the fields below.
  initResult.Reset();
  attribution.Reset();
  std::lock_guard lock(mutex);
  appKey.clear();
  preInitialized = false;
  initialized = false;
  logEnabled = false;
  initializeCalls = 0;
  settings.reset();
  remoteConfig.reset();
  impressions.clear();
}

}  // namespace sdk::attribution
