/*
 * Sets up how the ads network answers: loads and shows queued per ad unit, standing answers for
 * loads and for each show format, and the typical values and rewards behind the standard shows.
 * The scripted answers live in AdsState, whose mutex guards the queues, the standing answers and
 * the records read back here.
 */
#include "sdk/ads/AdsNetwork.h"

#include "engine/platform/Settings.h"
#include "sdk/ads/AdsState.h"
#include "sdk/common/StandIns.h"

namespace sdk::ads {
namespace {

void Queue(const std::string& adUnitId, Reply<LoadOutcome> reply) {
  AdsState& s = AdsState::Get();
  std::lock_guard lock(s.mutex);
  // Indexing creates the unit's queue on first use, and replies keep the order in which they were
  // queued.
  s.loads[adUnitId].push_back(std::move(reply));
}

bool FullScreen(AdFormat format) {
  return format != AdFormat::Banner && format != AdFormat::Native;
}

bool Rewards(AdFormat format) {
  return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

// The default face's show: the test ad stays up for a while, then closes by itself.
ShowScript DisplayedShow(AdFormat format) {
  const double seconds = engine::Settings::GetNumber("adsNetwork.displaySeconds", 3.0);
  // A setting of zero or less falls back to three seconds.
  const Timing display = Timing::AfterSeconds(seconds > 0.0 ? seconds : 3.0);
  ShowScript script{{ShowStep::Opened(), ShowStep::Impression(),
                     ShowStep::Paid(AdsNetwork::TypicalValue(format))}};
  if (Rewards(format)) {
    // The display time is spent once: on the reward for formats that give one, with the close
    // following in its wake, and otherwise on the close itself.
    script.steps.push_back(ShowStep::RewardEarned(AdsNetwork::TypicalReward(), display));
    script.steps.push_back(ShowStep::Closed(Timing::ThisFrame()));
  } else {
    script.steps.push_back(ShowStep::Closed(display));
  }
  return script;
}

}  // namespace

void AdsNetwork::QueueFill(const std::string& adUnitId, Fill fill, Timing timing) {
  Queue(adUnitId, {LoadOutcome::Filled(std::move(fill)), timing, true});
}

void AdsNetwork::QueueError(const std::string& adUnitId, AdError error, Timing timing) {
  Queue(adUnitId, {LoadOutcome::Failed(std::move(error)), timing, true});
}

void AdsNetwork::QueueNoAnswer(const std::string& adUnitId) {
  // An empty outcome with the last flag false, unlike fills and errors; it still takes a place in
  // the queue and counts in QueuedLoads.
  Queue(adUnitId, {LoadOutcome{}, Timing::NextFrame(), false});
}

std::size_t AdsNetwork::QueuedLoads(const std::string& adUnitId) {
  AdsState& s = AdsState::Get();
  std::lock_guard lock(s.mutex);
  // Uses find so that asking about an unknown unit does not create an empty queue for it.
  auto it = s.loads.find(adUnitId);
  return it == s.loads.end() ? 0 : it->second.size();
}

void AdsNetwork::SetStandingLoad(LoadOutcome outcome, Timing timing) {
  AdsState& s = AdsState::Get();
  std::lock_guard lock(s.mutex);
  // Replaces the previous standing reply, whereas the Queue methods add to a list.
  s.standingLoad = {std::move(outcome), timing, true};
}

void AdsNetwork::QueueShow(const std::string& adUnitId, ShowScript script) {
  AdsState& s = AdsState::Get();
  std::lock_guard lock(s.mutex);
  s.shows[adUnitId].push_back(std::move(script));
}

void AdsNetwork::SetStandingShow(AdFormat format, ShowScript script) {
  AdsState& s = AdsState::Get();
  std::lock_guard lock(s.mutex);
  s.standingShows[format] = std::move(script);
}

ShowScript AdsNetwork::StandardShow(AdFormat format) {
  // Banners and native ads are merely seen, so they get no opening, closing or reward, whichever
  // face is in use.
  if (!FullScreen(format)) return ShowScript::Seen(TypicalValue(format));
  if (StandIns::defaultFace()) return DisplayedShow(format);
  // Stays empty for formats that give no reward.
  std::optional<Reward> reward;
  if (Rewards(format)) reward = TypicalReward();
  return ShowScript::Standard(TypicalValue(format), reward);
}

AdValue AdsNetwork::TypicalValue(AdFormat format) {
  // Amounts are in millionths: 14000 is 0.014 dollars for an interstitial.
  switch (format) {
    case AdFormat::AppOpen:
      return {9000, "USD", PrecisionType::Estimated};
    case AdFormat::Banner:
      return {600, "USD", PrecisionType::Estimated};
    case AdFormat::Interstitial:
      return {14000, "USD", PrecisionType::Estimated};
    case AdFormat::Rewarded:
      return {22000, "USD", PrecisionType::Estimated};
    case AdFormat::RewardedInterstitial:
      return {17000, "USD", PrecisionType::Estimated};
    case AdFormat::Native:
      return {3500, "USD", PrecisionType::Estimated};
  }
  return {};
}

Reward AdsNetwork::TypicalReward() {
  return {"coins", 10.0};
}

Script<InitializationStatus>& AdsNetwork::Initialization() {
  // Returns the state's own script, so changes made through the reference act on the shared state.
  return AdsState::Get().initialization;
}

std::vector<LoadRequestRecord> AdsNetwork::Requests() {
  AdsState& s = AdsState::Get();
  std::lock_guard lock(s.mutex);
  // A copy taken under the lock; later requests do not show up in it.
  return s.requests;
}

std::optional<OnScreenAd> AdsNetwork::OnScreen() {
  AdsState& s = AdsState::Get();
  std::lock_guard lock(s.mutex);
  return s.onScreen;
}

}  // namespace sdk::ads
