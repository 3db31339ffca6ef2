/*
 * Starts the ads SDK and holds its main-thread event switch, with both flags kept in AdsState.
 * Initialize() takes a scripted reply if one is queued, else reports all adapters ready from a
 * worker, and schedules the completion.
 */
#include "sdk/ads/MobileAds.h"

#include "sdk/ads/AdsState.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"

namespace sdk::ads {

void MobileAds::SetRaiseAdEventsOnMainThread(bool raise) {
  Journal::Record("ads", "SetRaiseAdEventsOnMainThread", raise ? "on" : "off");
  AdsState::Get().mainThreadEvents = raise;
}

bool MobileAds::raiseAdEventsOnMainThread() {
  return AdsState::Get().mainThreadEvents;
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> done) {
  AdsState& s = AdsState::Get();
  Journal::Record("ads", "Initialize");
  Reply<InitializationStatus> reply = s.initialization.Take().value_or(
      Reply<InitializationStatus>{InitializationStatus::AllReady(), Timing::Worker(), true});
  // Without an answer the completion never runs and initialized() is left as it was.
  if (!reply.answers) {
    Journal::Record("ads", "Initialize", "no answer");
    return;
  }
  Dispatcher::Schedule(reply.timing, [status = reply.value, done = std::move(done)] {
    // Set before the callback, so initialized() already reads true inside it.
    AdsState::Get().initialized = true;
    Journal::Record("ads", "Initialized", std::to_string(status.adapters.size()) + " adapter(s)");
    if (done) done(status);
  });
}

bool MobileAds::initialized() {
  return AdsState::Get().initialized;
}

void MobileAds::PostToMainThread(std::function<void()> action) {
  AdsState::Get();
  Dispatcher::PostToMain(std::move(action));
}

}  // namespace sdk::ads
