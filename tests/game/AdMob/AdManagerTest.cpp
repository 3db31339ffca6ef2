/*
 * Drives the ad manager facade against a scripted ad network and checks which units are requested,
 * which events fire and in what order. Frames advance when a test steps them, and queued loads,
 * posted callbacks and timed retries need those steps to make progress. RequestedUnits shows what
 * reached the network, while Recorder keeps callback and event names in arrival order, so an
 * expected list pins order as well as content. The fixtures begin with an online toolkit; the
 * plain tests build their own kit to control start-up, stay offline or leave the controllers out.
 */
#include "game/AdMob/AdManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/LogLines.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"
#include "tests/game/AdMob/AdMobTestSupport.h"

namespace {

using namespace admob_test;
using sdk::ads::AdsNetwork;

// Being online is not enough for a load to go out: it also waits for the SDK. Holding the
// initialisation answer keeps the manager online but not ready, so the load has to sit in the
// queue until the pump.
TEST(AdManagerStart, ALoadBeforeInitialisationIsQueuedEvenOnlineAndRunsInTheFrameItIsSeen) {
  engine::testing::Stepper stepper;
  // Has to be scripted before the kit starts, or the SDK could initialise with its default answer.
  sdk::ads::AdsNetwork::Initialization().Push(sdk::ads::InitializationStatus::AllReady(),
                                              sdk::Timing::Held());
  Toolkit kit = Toolkit::Build();
  SetOnline(true);
  stepper.Step(3);
  // Shows that start-up has already reached the SDK, so the empty request list below is due to the
  // held answer and not to a start that never began.
  ASSERT_EQ(sdk::Journal::Count("ads", "SetRaiseAdEventsOnMainThread"), 1u);
  EXPECT_TRUE(sdk::ads::MobileAds::raiseAdEventsOnMainThread());
  kit.manager->LoadInterstitialAd(0);
  stepper.Step(5);
  EXPECT_TRUE(RequestedUnits().empty());
  EXPECT_FALSE(kit.manager->CanShowAd());

  sdk::Dispatcher::Pump();  // the SDK reports its initialisation between two frames
  // A single step on purpose: a drain that noticed the finished initialisation one frame late
  // would leave the list empty here.
  stepper.Step();
  EXPECT_EQ(RequestedUnits(), (Lines{"inter-0"}));
}

TEST(AdManagerStart, ASecondManagerDestroysItsOwnObjectAndMainKeepsTheFirst) {
  engine::testing::Stepper stepper;
  Toolkit first = Toolkit::Build();
  Toolkit second = Toolkit::Build();
  stepper.Step();
  // A kit's members test false once their object is destroyed, which is how the duplicate's
  // removal is seen.
  EXPECT_TRUE(first.manager);
  EXPECT_FALSE(second.manager);
  EXPECT_FALSE(second.interstitial) << "its whole object went, controllers included";
  EXPECT_EQ(AdManager::Main.get(), first.manager.get());
}

// Steps of 0.05 s with a load delay of 1 s put about 20 frames between two replayed requests,
// enough to tell a paced drain from one that empties the queue at once.
class OfflineQueue : public ::testing::Test {
 protected:
  OfflineQueue() : toolkit(0.05, Options()) {}
  static Toolkit::Options Options() {
    Toolkit::Options options;
    options.loadRequestsDelay = 1.0f;
    return options;
  }
  AdManager& manager() { return *toolkit.kit.manager; }

  OnlineToolkit toolkit;
};

TEST_F(OfflineQueue, LoadsMadeOfflineReplayOldestFirstOnePerIntervalOnceOnline) {
  ASSERT_TRUE(toolkit.initialized);
  SetOnline(false);
  toolkit.stepper.Step();
  manager().LoadInterstitialAd(0);
  // Index -1 still ends in a concrete request: the replay below asks for rewarded-0.
  manager().LoadRewardedAd(-1);
  manager().LoadRewardedInterstitialAd(1);
  // Five seconds is five drain intervals, so a drain that ignored the connection would have
  // emptied all three entries by now.
  toolkit.stepper.StepFor(5.0);
  EXPECT_TRUE(RequestedUnits().empty());

  SetOnline(true);
  std::vector<float> times;
  std::size_t seen = 0;
  // The predicate doubles as a probe: it stamps the game time of each new request in the frame it
  // is first noticed, and the seen counter stops a request from being stamped twice.
  toolkit.stepper.StepUntil(
      [&] {
        for (; seen < RequestedUnits().size(); ++seen) times.push_back(engine::Time::time());
        return seen == 3;
      },
      5.0);
  EXPECT_EQ(RequestedUnits(), (Lines{"inter-0", "rewarded-0", "rinter-1"}));
  ASSERT_EQ(times.size(), 3u);
  // The tolerance of 0.06 is one 0.05 s frame plus rounding, since the drain can only act on frame
  // boundaries.
  EXPECT_NEAR(times[1] - times[0], 1.0f, 0.06f);
  EXPECT_NEAR(times[2] - times[1], 1.0f, 0.06f);
}

// The queue holds inter-0, the retry, then inter-1. Inter-0 goes out while online. One second
// later, offline, the retry runs anyway because the drain does not check the connection. After
// another second inter-1 is taken out, finds the device offline by its own check and joins the
// back again, to be sent when the connection returns.
TEST_F(OfflineQueue, AReplayThatFindsTheDeviceOfflineAgainGoesToTheBackAndTheDrainTestsNothing) {
  SetOnline(false);
  toolkit.stepper.Step();
  manager().LoadInterstitialAd(0);
  int reloads = 0;
  // Falls due after 0.5 s while offline, so it enters the queue during the one-second wait below,
  // behind inter-0 and ahead of inter-1.
  manager().ReloadAd(0.5f, [&] { ++reloads; }, {});
  toolkit.stepper.StepFor(1.0);
  manager().LoadInterstitialAd(1);

  SetOnline(true);
  toolkit.stepper.Step();
  EXPECT_EQ(RequestedUnits(), (Lines{"inter-0"}));
  SetOnline(false);  // lost during the drain's pause
  toolkit.stepper.StepFor(1.0);
  EXPECT_EQ(reloads, 1) << "a queued retry runs without asking again";
  toolkit.stepper.StepFor(1.0);
  EXPECT_EQ(RequestedUnits(), (Lines{"inter-0"})) << "the facade call asks, and queues itself";
  // Gives the requeued load time to come round again; the retry must not run a second time, as it
  // left the queue when it ran.
  toolkit.stepper.StepFor(3.0);
  EXPECT_EQ(reloads, 1);

  SetOnline(true);
  toolkit.stepper.StepFor(2.0);
  // One entry for inter-1 shows that going back into the queue did not multiply it.
  EXPECT_EQ(RequestedUnits(), (Lines{"inter-0", "inter-1"}));
  EXPECT_EQ(reloads, 1);
}

// A retry that comes due offline splits in two: the no-connection step runs immediately, while the
// reload itself is kept for the next connection.
TEST_F(OfflineQueue, ARetryDueOfflineQueuesItsMethodAndRunsTheNoConnectionStepAtOnce) {
  SetOnline(false);
  Recorder log;
  manager().ReloadAd(2.0f, log.Callback("reload"), log.Callback("no connection"));
  // 1.9 s and then 0.2 s bracket the 2 s delay, so the retry is shown to be neither early nor
  // late.
  toolkit.stepper.StepFor(1.9);
  EXPECT_TRUE(log.entries.empty());
  toolkit.stepper.StepFor(0.2);
  EXPECT_EQ(log.Names(), (Lines{"no connection"}));
  SetOnline(true);
  toolkit.stepper.Step();
  EXPECT_EQ(log.Names(), (Lines{"no connection", "reload"}));

  const engine::RoutineHandle stopped = manager().ReloadAd(1.0f, log.Callback("stopped"), {});
  manager().StopReloading(stopped);
  // An empty handle has to be accepted, so callers may stop a retry that was never started.
  manager().StopReloading({});
  // Twice the stopped retry's delay; had it survived, it would have added a third entry.
  toolkit.stepper.StepFor(2.0);
  EXPECT_EQ(log.entries.size(), 2u);
}

// The kit is never put online before these calls. The formats differ here: both interstitial calls
// and the instant rewarded interstitial raise just OnAdCalled, while both rewarded calls and the
// displayed rewarded interstitial also raise the not-available event. None of the callers' own
// callbacks run.
TEST(AdManagerOffline, ShowsAreDroppedWithOnlyTheirCalledAndNotAvailableEvents) {
  engine::testing::Stepper stepper;
  Toolkit kit = Toolkit::Build();
  AdManager& manager = *kit.manager;
  Recorder log;
  log.Watch(manager.InterstitialAdEvents(), "inter");
  log.Watch(manager.RewardedAdEvents(), "rewarded");
  log.Watch(manager.RewardedInterstitialAdEvents(), "rinter");
  manager._onAdNotAvailable.AddListener(log.Callback("notAvailable"));
  manager._onInstantAdLoading.AddListener(log.Callback("instantLoading"));
  const auto cb = [&](const char* name) { return log.Callback(name); };

  manager.DisplayInterstitialAd(0, true, cb("open"), cb("close"), cb("view"), cb("viewFail"));
  EXPECT_EQ(log.Names(), (Lines{"inter.OnAdCalled"}));
  log.Clear();
  manager.InstantInterstitialAd(0, cb("requested"), cb("loaded"), cb("loadFail"));
  EXPECT_EQ(log.Names(), (Lines{"inter.OnAdCalled"}));
  log.Clear();
  manager.InstantRewardedInterstitialAd(0, cb("requested"));
  EXPECT_EQ(log.Names(), (Lines{"rinter.OnAdCalled"}));
  log.Clear();
  manager.InstantRewardedAd(0, cb("requested"));
  EXPECT_EQ(log.Names(), (Lines{"rewarded.OnAdCalled", "notAvailable"}));
  log.Clear();
  manager.DisplayRewardedAd(-1, true, cb("open"));
  EXPECT_EQ(log.Names(), (Lines{"rewarded.OnAdCalled", "notAvailable"}));
  log.Clear();
  manager.DisplayRewardedInterstitialAd(-1, true, cb("open"));
  EXPECT_EQ(log.Names(), (Lines{"rinter.OnAdCalled", "notAvailable"}));
  log.Clear();

  // Unlike loads, shows are not queued: two seconds online, with the manager ready, bring back
  // neither an event nor a request.
  SetOnline(true);
  stepper.StepFor(2.0);
  EXPECT_TRUE(manager.CanShowAd());
  EXPECT_TRUE(log.entries.empty()) << "dropped shows never come back";
  EXPECT_TRUE(RequestedUnits().empty());
}

// Shared start for the online tests: a running kit and a log that is empty until a test watches
// something.
class Facade : public ::testing::Test {
 protected:
  AdManager& manager() { return *toolkit.kit.manager; }
  OnlineToolkit toolkit;
  Recorder log;
};

// Results are posted rather than delivered inside the call, so a caller can finish its own work
// before any callback runs. Log entries have the form name@frame, which lets the test check order
// and timing together.
TEST_F(Facade, ResultsReachTheCallerFirstAndTheEventAfterInALaterFrameNeverInsideTheCall) {
  ASSERT_TRUE(toolkit.initialized);
  log.Watch(manager().InterstitialAdEvents(), "event");
  const int calledAt = Frame();
  manager().LoadInterstitialAd(0, log.Callback("requested"), log.Callback("loaded"),
                               log.Callback("failed"));
  // Checked before any step: the call itself must not run a callback, not even the requested one.
  EXPECT_TRUE(log.entries.empty());
  toolkit.stepper.Step(4);
  // A call in frame 10, for example, must log "requested@11".
  const std::string next = "@" + std::to_string(calledAt + 1);
  ASSERT_EQ(log.entries.size(), 4u);
  EXPECT_EQ(log.entries[0], "requested" + next);
  EXPECT_EQ(log.entries[1], "event.OnAdRequested" + next);
  EXPECT_EQ(log.Names(),
            (Lines{"requested", "event.OnAdRequested", "loaded", "event.OnAdLoadSuccess"}));
  // Compares just the text from the @ on, so the load may take any number of frames as long as
  // callback and event share one.
  EXPECT_EQ(log.entries[2].substr(log.entries[2].find('@')),
            log.entries[3].substr(log.entries[3].find('@')))
      << "callback and event ride in one posted action";

  log.Clear();
  // Runs before the rewarded events are watched, so it leaves no entries and the list below
  // belongs to unit 2 alone.
  manager().LoadRewardedAd(0);
  toolkit.stepper.Step(4);
  log.Watch(manager().RewardedAdEvents(), "rewarded");
  manager().LoadRewardedAd(2);
  toolkit.stepper.Step(4);
  EXPECT_EQ(log.Names(), (Lines{"rewarded.OnAdRequested", "rewarded.OnAdLoadSuccess"}))
      << "without callbacks the events still come";
}

TEST_F(Facade, CanShowAdNeedsTheConnectionAndTheSdkAndTheAppOpenTestFollowsTheOnScreenFlags) {
  EXPECT_TRUE(manager().CanShowAd());
  SetOnline(false);
  EXPECT_FALSE(manager().CanShowAd());
  SetOnline(true);
  EXPECT_TRUE(manager().CanShowAppOpenAd());
  // Each flag is raised alone and lowered again at the end of its pass, so each one is shown to
  // block the app open ad by itself, online and offline.
  for (std::atomic<bool>* flag : {&manager().RewardedAdActive, &manager().InterstitialAdActive,
                                  &manager().RewardedInterstitialAdActive}) {
    *flag = true;
    EXPECT_FALSE(manager().CanShowAppOpenAd());
    SetOnline(false);
    EXPECT_FALSE(manager().CanShowAppOpenAd());
    SetOnline(true);
    *flag = false;
  }
  EXPECT_TRUE(manager().CanShowAppOpenAd());
}

// With no ad loaded the answer is immediate, so the not-available listener is the caller's signal;
// waiting for viewFail or close would wait forever.
TEST_F(Facade, DisplayRewardedWithNoReadyAdCallsNotAvailableInTheSameCallAndNoCallback) {
  log.Watch(manager().RewardedAdEvents(), "rewarded");
  manager()._onAdNotAvailable.AddListener(log.Callback("notAvailable"));
  manager().DisplayRewardedAd(0, true, log.Callback("open"), log.Callback("close"),
                              log.Callback("view"), log.Callback("viewFail"),
                              log.Callback("reward"));
  EXPECT_EQ(log.Names(), (Lines{"rewarded.OnAdCalled", "notAvailable"}));
  // Ten more frames would reveal a callback that had been posted instead of dropped.
  toolkit.stepper.Step(10);
  EXPECT_EQ(log.entries.size(), 2u);
  EXPECT_FALSE(manager().IsRewardedAvailable(0));
}

// For each step of the show the caller's callback comes before the matching event. A show that
// fails puts the not-available event between the two.
TEST_F(Facade, AShownRewardedAdRunsEveryCallbackThenItsEventAndFailingToShowAddsNotAvailable) {
  manager().LoadRewardedAd(0);
  toolkit.stepper.Step(4);
  ASSERT_TRUE(manager().IsRewardedAvailable(0));
  log.Watch(manager().RewardedAdEvents(), "event");
  manager()._onAdNotAvailable.AddListener(log.Callback("notAvailable"));
  manager().DisplayRewardedAd(0, false, log.Callback("open"), log.Callback("close"),
                              log.Callback("view"), log.Callback("viewFail"),
                              log.Callback("reward"));
  // OnAdCalled is raised inside the call, while everything from open onwards arrives with later
  // frames.
  EXPECT_EQ(log.Names(), (Lines{"event.OnAdCalled"}));
  toolkit.stepper.Step(6);
  EXPECT_EQ(log.Names(),
            (Lines{"event.OnAdCalled", "open", "event.OnAdOpen", "view", "event.OnAdViewSuccess",
                   "reward", "event.OnRewardGranted", "close", "event.OnAdClose"}));

  // The load of this unit succeeds and only the show fails, so the list below covers the show path
  // and not a missing ad.
  AdsNetwork::QueueShow("rewarded-2", sdk::ads::ShowScript::FailToShow({0, "busy"}));
  manager().LoadRewardedAd(2);
  toolkit.stepper.Step(4);
  log.Clear();
  manager().DisplayRewardedAd(2, false, {}, {}, {}, log.Callback("viewFail"));
  toolkit.stepper.Step(4);
  EXPECT_EQ(log.Names(),
            (Lines{"event.OnAdCalled", "viewFail", "notAvailable", "event.OnAdViewFail"}));
}

// Loading is raised inside the call and finished comes once the ad has closed or failed to load,
// so a waiting screen tied to this pair is removed on both paths.
TEST_F(Facade, InstantAdsFrameTheirLoadWithTheEditorEvents) {
  manager()._onInstantAdLoading.AddListener(log.Callback("loading"));
  manager()._onInstantAdFinished.AddListener(log.Callback("finished"));
  manager()._onAdNotAvailable.AddListener(log.Callback("notAvailable"));
  log.Watch(manager().InterstitialAdEvents(), "inter");
  log.Watch(manager().RewardedAdEvents(), "rewarded");

  manager().InstantInterstitialAd(1, {}, log.Callback("loaded"), {}, {}, log.Callback("close"));
  EXPECT_EQ(log.Names(), (Lines{"inter.OnAdCalled", "loading"}));
  toolkit.stepper.Step(8);
  // Finished sits between the caller's close callback and the OnAdClose event, so a close callback
  // runs while the loading pair is still open.
  EXPECT_EQ(log.Names(), (Lines{"inter.OnAdCalled", "loading", "inter.OnAdRequested", "loaded",
                                "inter.OnAdLoadSuccess", "inter.OnAdOpen", "inter.OnAdViewSuccess",
                                "close", "finished", "inter.OnAdClose"}));

  log.Clear();
  // A no-fill ends the instant ad at its load: finished still comes, then not-available, both
  // ahead of OnAdLoadFail.
  AdsNetwork::QueueError("rewarded-0", sdk::ads::AdError::NoFill());
  manager().InstantRewardedAd(0, {}, {}, log.Callback("loadFail"));
  toolkit.stepper.Step(4);
  EXPECT_EQ(log.Names(), (Lines{"rewarded.OnAdCalled", "loading", "rewarded.OnAdRequested",
                                "loadFail", "finished", "notAvailable", "rewarded.OnAdLoadFail"}));
}

TEST_F(Facade, EveryFormatsOperationsForwardToItsController) {
  manager().LoadInterstitialAdOneTime(1);
  manager().LoadRewardedInterstitialAd(0);
  toolkit.stepper.Step(4);
  EXPECT_TRUE(manager().IsInterstitialAvailable(1));
  EXPECT_TRUE(manager().IsRewardedInterstitialAvailable(0));
  EXPECT_FALSE(manager().IsInterstitialAvailable(0));

  // Stopping with nothing loaded must not block the load that follows.
  manager().StopRewardedLoading(-1);
  manager().LoadRewardedAd(0);
  toolkit.stepper.Step(4);
  EXPECT_TRUE(manager().IsRewardedAvailable(0));
  EXPECT_EQ(manager().LastRewardedAdIndex(), 0);
  // Stopping also discards an ad that is already loaded, so the unit is no longer available.
  manager().StopRewardedLoading(0);
  EXPECT_FALSE(manager().IsRewardedAvailable(0));

  // The request record keeps growing through the test, so this count marks where the banner,
  // native and app open requests begin.
  const std::size_t requests = RequestedUnits().size();
  manager().DisplayBannerAd(0, log.Callback("banner.requested"));
  manager().LoadNativeAd(0, 0, log.Callback("native.loaded"));
  manager().LoadAppOpenAd(0, true, log.Callback("appOpen.requested"));
  manager().LoadAppOpenAd(1);
  manager().SetRestrictBackgroundAppOpen(true);
  toolkit.stepper.Step(4);
  // The native call comes before the app open call but logs last, because its callback waits for
  // the finished load while the other two report the request.
  EXPECT_EQ(log.Names(), (Lines{"banner.requested", "appOpen.requested", "native.loaded"}));
  const Lines units = RequestedUnits();
  EXPECT_EQ(Lines(units.begin() + static_cast<std::ptrdiff_t>(requests), units.end()),
            (Lines{"banner-0", "native-0", "appopen-0", "appopen-1"}));
  EXPECT_TRUE(manager().IsBannerAvailable(0));
  EXPECT_TRUE(manager().IsNativeAvailable(0));
  EXPECT_TRUE(manager().IsAppOpenAvailable(1));
  EXPECT_TRUE(manager().RestrictBackgroundAppOpen());

  // Index -1 reaches banner unit 0 here, and again in the destroy call below.
  manager().ToggleBannerAd(-1, true);
  EXPECT_TRUE(toolkit.kit.banner->_bannerAdUnits[0]._bannerView()->visible());
  manager().SetBannerAdPosition(0, sdk::ads::AdPosition::Top);
  EXPECT_EQ(toolkit.kit.banner->_bannerAdUnits[0]._bannerView()->position(),
            sdk::ads::AdPosition::Top);
  manager().DestroyBannerAd(-1, true);
  EXPECT_FALSE(manager().IsBannerAvailable(0));
  manager().ShowNativeAd(0, 0, log.Callback("native.view"));
  manager().ToggleNativeAd(0, false);
  EXPECT_FALSE(toolkit.kit.native->_nativeAdUnits[0]._ad()->visible());
  log.Clear();
  // The index given is not binding: unit 0 is ready and is shown first, which leaves unit 1
  // available afterwards.
  manager().ShowAppopenAd(1, log.Callback("show"), log.Callback("notAvailable"));
  EXPECT_EQ(log.Names(), (Lines{"show"})) << "unit 0 was ready, so it went first";
  toolkit.stepper.Step(6);
  EXPECT_TRUE(manager().IsAppOpenAvailable(1));
  EXPECT_EQ(CountLine("Admob - Showing App Open ad at index : 0 with ID : appopen-0"), 1);
}

// With no controllers attached, each call must return quietly instead of reaching through an empty
// reference.
TEST(AdManagerWithoutControllers, EveryOperationDoesNothingAndEveryTestAnswersFalse) {
  engine::testing::Stepper stepper;
  // Supplies a connection, so the lack of controllers is what silences the calls and not being
  // offline.
  engine::GameObject::Create("Detector").AddComponent<ConnectionDetector>();
  auto& manager = engine::GameObject::Create("Bare").AddComponent<AdManager>();
  SetOnline(true);
  Recorder log;
  log.Watch(manager.InterstitialAdEvents(), "inter");
  log.Watch(manager.RewardedAdEvents(), "rewarded");
  manager._onAdNotAvailable.AddListener(log.Callback("notAvailable"));
  manager.LoadInterstitialAd(0);
  manager.DisplayInterstitialAd(0, true);
  manager.InstantRewardedAd(0);
  manager.DisplayRewardedAd(-1, true);
  manager.StopRewardedLoading(-1);
  manager.StopInterstitialLoading(0);
  manager.DisplayBannerAd(0, log.Callback("requested"));
  manager.CollapsibleBannerAd(0, log.Callback("requested"));
  manager.ToggleBannerAd(-1, true);
  manager.SetBannerAdPosition(0, sdk::ads::AdPosition::Top);
  manager.DestroyBannerAd(-1, true);
  manager.LoadNativeAd(0, 0, log.Callback("loaded"));
  manager.ShowNativeAd(0, 0, log.Callback("view"));
  manager.ToggleNativeAd(0, true);
  manager.LoadAppOpenAd(0, true, log.Callback("requested"));
  manager.LoadAppOpenAd(0);
  manager.ShowAppopenAd(0, log.Callback("show"), log.Callback("notAvailable"));
  manager.SetRestrictBackgroundAppOpen(true);
  stepper.Step(10);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_TRUE(RequestedUnits().empty());
  EXPECT_FALSE(manager.IsBannerAvailable(0));
  EXPECT_FALSE(manager.IsNativeAvailable(0));
  EXPECT_FALSE(manager.IsAppOpenAvailable(0));
  // The value set to true above reads back as false, because without an app open controller there
  // is nowhere to keep it.
  EXPECT_FALSE(manager.RestrictBackgroundAppOpen());
  EXPECT_FALSE(manager.IsInterstitialAvailable(0));
  EXPECT_FALSE(manager.IsRewardedAvailable(-1));
  EXPECT_FALSE(manager.IsRewardedInterstitialAvailable(0));
  // Zero is also a real unit index, so this result alone does not tell a caller that a rewarded
  // controller exists.
  EXPECT_EQ(manager.LastRewardedAdIndex(), 0);
  // One warning for the whole run, however many calls and frames pass.
  EXPECT_EQ(engine::testing::WarningCount("no AdMobInitialization"), 1);
}

}  // namespace
