/*
 * Decides what each ad request and show gets, then plays shows out one scheduled step at a time.
 * Requests and shows first use up what is queued for their unit, then fall back to a standing or
 * default answer. Show and RunSeen both hand their script to RunSteps, whose handler journals each
 * step and passes its event to Raise. Queues, standing answers and the on-screen record sit in
 * AdsState under its mutex, while an ad's response and paid values have the ad's own; neither is
 * held while an event is raised.
 */
#include "sdk/ads/AdsRuntime.h"

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"
#include "sdk/ads/AdsState.h"
#include "sdk/ads/TestUnits.h"
#include "sdk/common/StandIns.h"

namespace sdk::ads {
namespace {

constexpr const char* kSdk = "ads";

bool Rewards(AdFormat format) {
  return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
}

// What an unscripted request gets in the default face: the settings' fill delay and fill rate.
Reply<LoadOutcome> DefaultLoad(AdsState& s, const std::string& adUnitId) {
  const engine::Settings settings = engine::Settings::Current();
  const Timing timing = Timing::AfterSeconds(settings.adsNetwork.fillDelaySeconds);
  // Test units skip the draw, so they never advance the shared random sequence.
  bool fills = TestUnits::IsTestUnit(adUnitId);
  if (!fills) {
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::lock_guard lock(s.mutex);
    // The draw is at least 0 and below 1, so a rate of 0 never fills and a rate of 1 always does;
    // at 0.25, a draw of 0.2 fills and 0.3 gives no fill.
    fills = chance(s.fillRandom) < settings.adsNetwork.fillRate;
  }
  return {fills ? LoadOutcome::Filled() : LoadOutcome::Failed(AdError::NoFill()), timing, true};
}

void ClearOnScreen(const Ad& ad) {
  AdsState& s = AdsState::Get();
  std::lock_guard lock(s.mutex);
  // The serial check keeps a late step of one ad from wiping the record of another that has since
  // opened.
  if (s.onScreen && s.onScreen->serial == ad.serial()) s.onScreen.reset();
}

// As on a phone, a full-screen ad is an activity of its own: the app goes to the background
// when the ad comes up and returns when it goes.
void LeaveOrReturn(bool wasUp, bool up) {
  // Only a change counts: a second Opened asks for no second pause, and a show that fails before
  // opening asks for no return.
  if (!wasUp && up) engine::Application::RequestPause(true);
  if (wasUp && !up) engine::Application::RequestPause(false);
}

using StepRunner = std::function<bool(const ShowStep&)>;

// Runs one step after another, each at its timing after the one before; a step answering false
// ends the script, and so does the ad's destruction.
void RunSteps(const std::shared_ptr<Ad>& ad, const std::shared_ptr<const ShowScript>& script,
              std::size_t index, const StepRunner& run) {
  if (index >= script->steps.size()) return;
  // The closure shares ownership of the ad and script, so both outlast the wait. The next step is
  // scheduled only once this one has run, which is why two steps of 1 s each end 2 s after the
  // start.
  Dispatcher::Schedule(script->steps[index].timing, [ad, script, index, run] {
    if (ad->destroyed()) {
      ClearOnScreen(*ad);
      Journal::Record(kSdk, "ShowStopped", AdsRuntime::Describe(*ad) + ": destroyed");
      return;
    }
    if (run(script->steps[index])) RunSteps(ad, script, index + 1, run);
  });
}

bool SeenStep(const std::shared_ptr<Ad>& ad, const ShowStep& step) {
  const std::string who = AdsRuntime::Describe(*ad);
  switch (step.kind) {
    case ShowStep::Kind::Impression:
      Journal::Record(kSdk, "Impression", who);
      AdsRuntime::Raise([ad] { ad->onImpression.Invoke(); });
      break;
    case ShowStep::Kind::Paid:
      // Stored before the event goes out, so an onPaid handler already finds this value among the
      // ad's paid values.
      AdsRuntime::RecordPaid(*ad, step.value);
      Journal::Record(kSdk, "Paid", who + ": " + step.value.ToString());
      AdsRuntime::Raise([ad, value = step.value] { ad->onPaid.Invoke(value); });
      break;
    case ShowStep::Kind::Clicked:
      Journal::Record(kSdk, "Clicked", who);
      AdsRuntime::Raise([ad] { ad->onClicked.Invoke(); });
      break;
    // Full-screen kinds mean nothing to a banner or native ad: they raise no event, but their
    // timing still passes and the script goes on.
    default:
      break;
  }
  return true;
}

bool FullScreenStep(const std::shared_ptr<FullScreenAd>& ad, const ShowStep& step,
                    const std::function<void(const Reward&)>& onReward) {
  const std::string who = AdsRuntime::Describe(*ad);
  AdsState& s = AdsState::Get();
  switch (step.kind) {
    case ShowStep::Kind::Opened: {
      {
        std::lock_guard lock(s.mutex);
        s.onScreen = OnScreenAd{ad->format(), ad->adUnitId(), ad->serial()};
      }
      Journal::Record(kSdk, "Opened", who);
      if (StandIns::defaultFace()) engine::Debug::Log("Ads: test " + who + " ad on screen");
      AdsRuntime::Raise([ad] { ad->onOpened.Invoke(); });
      return true;
    }
    case ShowStep::Kind::RewardEarned: {
      // A reward step on a format without rewards is passed over unjournaled, and the script goes
      // on.
      if (!Rewards(ad->format())) return true;
      Journal::Record(kSdk, "Reward", who + ": " + step.ToString());
      AdsRuntime::Raise([onReward, reward = step.reward] {
        if (onReward) onReward(reward);
      });
      return true;
    }
    case ShowStep::Kind::Closed:
      ClearOnScreen(*ad);
      Journal::Record(kSdk, "Closed", who);
      AdsRuntime::Raise([ad] { ad->onClosed.Invoke(); });
      // False ends the script, so any steps listed after Closed never run.
      return false;
    case ShowStep::Kind::FailedToShow:
      ClearOnScreen(*ad);
      Journal::Record(kSdk, "FailedToShow", who + ": " + step.error.ToString());
      AdsRuntime::Raise([ad, error = step.error] { ad->onFailedToShow.Invoke(error); });
      return false;
    default:
      return SeenStep(ad, step);
  }
}

}  // namespace

std::optional<AdsRuntime::LoadPlan> AdsRuntime::PlanLoad(AdFormat format,
                                                         const std::string& adUnitId,
                                                         const AdRequest& request) {
  AdsState& s = AdsState::Get();
  const std::string extras = request.Describe();
  Journal::Record(kSdk, "Load", Describe(format, adUnitId) + (extras.empty() ? "" : " " + extras));
  std::optional<Reply<LoadOutcome>> reply;
  {
    std::lock_guard lock(s.mutex);
    s.requests.push_back({format, adUnitId, request});
    auto it = s.loads.find(adUnitId);
    // A queued reply serves one request; the standing reply below is copied and stays for the
    // next.
    if (it != s.loads.end() && !it->second.empty()) {
      reply = std::move(it->second.front());
      it->second.pop_front();
    } else if (!StandIns::defaultFace()) {
      reply = s.standingLoad;
    }
  }
  // Called after the block above has released the mutex, because DefaultLoad locks it again.
  if (!reply) reply = DefaultLoad(s, adUnitId);
  if (!reply->answers) {
    Journal::Record(kSdk, "Load", Describe(format, adUnitId) + ": no answer");
    return std::nullopt;
  }
  LoadOutcome outcome = reply->value;
  // From here exactly one of fill and error is set, which LoadFullScreen relies on when it
  // dereferences the fill. Neither becomes no fill; with both, the error wins.
  if (!outcome.fill && !outcome.error) outcome.error = AdError::NoFill();
  if (outcome.error) outcome.fill.reset();
  return LoadPlan{std::move(outcome), reply->timing};
}

ShowScript AdsRuntime::PlanShow(AdFormat format, const std::string& adUnitId) {
  AdsState& s = AdsState::Get();
  {
    std::lock_guard lock(s.mutex);
    auto it = s.shows.find(adUnitId);
    if (it != s.shows.end() && !it->second.empty()) {
      ShowScript script = std::move(it->second.front());
      it->second.pop_front();
      return script;
    }
    auto standing = s.standingShows.find(format);
    if (standing != s.standingShows.end()) return standing->second;
  }
  return AdsNetwork::StandardShow(format);
}

void AdsRuntime::Raise(std::function<void()> event) {
  // Without main-thread events the handler runs on the calling thread, before Raise returns.
  if (AdsState::Get().mainThreadEvents) {
    Dispatcher::PostToMain(std::move(event));
  } else if (event) {
    event();
  }
}

void AdsRuntime::AttachResponse(Ad& ad, const Fill& fill) {
  if (!fill.responseInfo) return;
  AdsState& s = AdsState::Get();
  std::string responseId;
  {
    // Released before the ad's mutex is taken, so the two locks never nest.
    std::lock_guard lock(s.mutex);
    responseId = "stand-in-response-" + std::to_string(s.nextResponse++);
  }
  std::optional<AdapterResponseInfo> adapter;
  if (!fill.adSourceName.empty())
    adapter =
        AdapterResponseInfo{"sdk.ads.StandInAdapter", fill.adSourceName, "stand-in-source", 120};
  auto info = std::make_shared<const ResponseInfo>(responseId, adapter, fill.responseText);
  std::lock_guard lock(ad.mutex_);
  ad.responseInfo_ = std::move(info);
}

void AdsRuntime::RecordPaid(Ad& ad, const AdValue& value) {
  std::lock_guard lock(ad.mutex_);
  ad.paid_.push_back(value);
}

std::string AdsRuntime::Describe(const Ad& ad) {
  return Describe(ad.format(), ad.adUnitId());
}

std::string AdsRuntime::Describe(AdFormat format, const std::string& adUnitId) {
  return ToString(format) + " " + adUnitId;
}

void AdsRuntime::MarkLoaded(FullScreenAd& ad) {
  ad.loaded_ = true;
}

void AdsRuntime::Show(FullScreenAd& ad, std::function<void(const Reward&)> onReward) {
  Journal::Record(kSdk, "Show", Describe(ad));
  // An ad that no shared_ptr owns gives null here, and its show ends with a journal entry and no
  // event.
  auto self = std::static_pointer_cast<FullScreenAd>(ad.weak_from_this().lock());
  if (!self) {
    Journal::Record(kSdk, "Show", Describe(ad) + ": not an ad the SDK loaded");
    return;
  }
  if (!ad.CanShow()) {
    AdError error = ad.shown() ? AdError::AlreadyShown() : AdError::NotReady();
    // The refusal waits a frame, so Show has returned before onFailedToShow is raised.
    Dispatcher::Schedule(Timing::NextFrame(), [self, error] {
      Journal::Record(kSdk, "FailedToShow", Describe(*self) + ": " + error.ToString());
      Raise([self, error] { self->onFailedToShow.Invoke(error); });
    });
    return;
  }
  ad.shown_ = true;
  // Planned only after the checks above, so a refused show leaves the unit's queued scripts
  // untouched.
  auto script = std::make_shared<const ShowScript>(PlanShow(ad.format(), ad.adUnitId()));
  RunSteps(self, script, 0, [self, onReward = std::move(onReward)](const ShowStep& step) {
    const bool wasUp = self->onScreen_;
    if (step.kind == ShowStep::Kind::Opened) self->onScreen_ = true;
    if (step.kind == ShowStep::Kind::Closed || step.kind == ShowStep::Kind::FailedToShow)
      self->onScreen_ = false;
    // Runs before the step's event is raised, so the pause or return is already requested when
    // onOpened or onClosed handlers run.
    LeaveOrReturn(wasUp, self->onScreen_);
    return FullScreenStep(self, step, onReward);
  });
}

void AdsRuntime::RunSeen(const std::shared_ptr<Ad>& ad) {
  // Each call plans afresh: a second one for the same ad would use up another queued script and
  // raise its events again.
  auto script = std::make_shared<const ShowScript>(PlanShow(ad->format(), ad->adUnitId()));
  RunSteps(ad, script, 0, [ad](const ShowStep& step) { return SeenStep(ad, step); });
}

}  // namespace sdk::ads
