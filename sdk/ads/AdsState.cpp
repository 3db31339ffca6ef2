#include "sdk/ads/AdsState.h"

#include "sdk/common/StandIns.h"

namespace sdk::ads {

AdsState& AdsState::Get() {
  static AdsState s;
  // A static initialiser runs once even with several threads, so the handler is registered a
  // single time.
  static const bool registered = [] {
    StandIns::AddResetHandler("sdk.ads", [] { s.Clear(); });
    return true;
  }();
  (void)registered;
  StandIns::Install();
  return s;
}

void AdsState::Clear() {
  mainThreadEvents = false;
  initialized = false;
  initialization.Reset();
  std::lock_guard lock(mutex);
  loads.clear();
  standingLoad = {LoadOutcome::Filled(), Timing::NextFrame(), true};
  shows.clear();
  standingShows.clear();
  requests.clear();
  onScreen.reset();
  nextResponse = 1;
  // Reseeding makes the fill draws repeat the same sequence after each reset.
  fillRandom.seed(kFillSeed);
}

}  // namespace sdk::ads
