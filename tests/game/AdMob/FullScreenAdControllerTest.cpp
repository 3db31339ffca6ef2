/*
 * Exercises the rewarded, interstitial and rewarded interstitial ads, and for retry timing also
 * the app open, banner and native ones, against a scripted ads network. Tests queue fills,
 * failures or show scripts, call a format, then step simulated frames so that answers, retries and
 * closes run. Most checks compare the ordered list of requested unit ids, which reveals rotation,
 * reloads and retries alike. The common ground is an index where -1 means an automatic choice, a
 * retry wait that doubles up to 64 seconds, and one on-screen flag per format in the manager.
 */
#include "game/AdMob/FullScreenAdController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/testing/LogLines.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/LoadOutcome.h"
#include "sdk/common/Dispatcher.h"
#include "tests/game/AdMob/AdMobTestSupport.h"

namespace {

using namespace admob_test;
using sdk::ads::AdError;
using sdk::ads::AdsNetwork;
using sdk::ads::LoadOutcome;
using sdk::ads::ShowScript;

// Shared by the tests that need a whole toolkit. The default frame is a sixtieth of a second;
// derived fixtures pass a longer frame or another list of units.
class Controllers : public ::testing::Test {
 protected:
  // The options have to arrive here because the toolkit is built in the initializer list, before a
  // test body could change its units.
  explicit Controllers(double frameTime = 1.0 / 60.0,
                       const Toolkit::Options& options = Toolkit::Options{})
      : toolkit(frameTime, options) {}

  AdManager& manager() { return *toolkit.kit.manager; }
  RewardeddAd& rewarded() { return *toolkit.kit.rewarded; }
  InterstitiallAd& interstitial() { return *toolkit.kit.interstitial; }
  InterstitialRewardedAd& rinter() { return *toolkit.kit.rewardedInterstitial; }
  void Step(int frames = 1) { toolkit.stepper.Step(frames); }
  void StepFor(double seconds) { toolkit.stepper.StepFor(seconds); }

  OnlineToolkit toolkit;
  Recorder log;
};

TEST_F(Controllers, TheRotationSkipsExcludedUnitsAndNotesTheUnitItChose) {
  ASSERT_TRUE(toolkit.initialized);
  // Unanswered loads leave the units neither ready nor failed, so the three automatic loads below
  // depend on the rotation alone.
  for (const char* unit : {"rewarded-0", "rewarded-2"}) {
    AdsNetwork::QueueNoAnswer(unit);
    AdsNetwork::QueueNoAnswer(unit);
  }
  std::vector<int32_t> last;
  for (int i = 0; i < 3; ++i) {
    rewarded().LoadRewardedAd(-1);
    last.push_back(rewarded().lastAdIndex());
  }
  EXPECT_EQ(RequestedUnits(), (Lines{"rewarded-0", "rewarded-2", "rewarded-0"}));
  // Unlike the banner's cursor, this value is the unit that was chosen, not the position after it.
  EXPECT_EQ(last, (std::vector<int32_t>{0, 2, 0}));
  EXPECT_EQ(CountLine("Admob - Loading Rewarded Ad at Index : 0 with ID : rewarded-0"), 2);
  // The second load names unit 2 at once, so the cursor had already passed excluded unit 1 when
  // the first load ended.
  EXPECT_EQ(CountLine("Admob - Loading Rewarded Ad at Index : 2 with ID : rewarded-2"), 1);
}

class OneUsableUnit : public Controllers {
 protected:
  static Toolkit::Options Units() {
    Toolkit::Options options;
    // The second field excludes a unit from the rotation; the middle entry leaves it out and stays
    // usable.
    options.rewardedUnits = {{"excluded-0", true}, {"usable-1"}, {"excluded-2", true}};
    return options;
  }
  OneUsableUnit() : Controllers(1.0 / 60.0, Units()) {}
};

TEST_F(OneUsableUnit, EveryAutomaticLoadTakesItAndTheCursorStartsOnTheExcludedFirstUnit) {
  for (int i = 0; i < 3; ++i) AdsNetwork::QueueNoAnswer("usable-1");
  for (int i = 0; i < 3; ++i) rewarded().LoadRewardedAd(-1);
  EXPECT_EQ(RequestedUnits(), (Lines{"usable-1", "usable-1", "usable-1"}));
  EXPECT_EQ(CountLine("Admob - Loading Rewarded Ad at Index : 0 with ID : excluded-0"), 1)
      << "the first load looks at unit 0 before the rotation skips it";
  // After the first load the rotation wraps from unit 1 past 2 and 0 back to 1, so the next two
  // loads find the cursor on a usable unit.
  EXPECT_EQ(CountLine("Admob - Loading Rewarded Ad at Index : 1 with ID : usable-1"), 2);
  EXPECT_EQ(rewarded().lastAdIndex(), 1);
}

TEST_F(Controllers, AListWithoutUsableUnitsOrIndexesOutsideItWarnAndDoNothing) {
  // Every unit is excluded, so the walk through the rotation has to end without a choice instead
  // of going round forever.
  rewarded()._rewardedAdUnits = {{"a", true}, {"b", true}};
  rewarded().LoadRewardedAd(-1);
  EXPECT_EQ(engine::testing::WarningCount("every ad unit is excluded from the rotation"), 1);
  // An empty list is a separate case from an excluded one: there is no unit for -1 to stand for,
  // whether loading, showing or asking.
  rinter()._rewardedInterstitialAdUnits.clear();
  rinter().LoadRewardedInterstitialAd(-1);
  rinter().ShowRewardedInterstitialAd(-1, true);
  EXPECT_FALSE(rinter().IsAdAvailable(-1));

  rewarded().LoadRewardedAd(7);
  rewarded().ShowRewardedAd(7, true);
  rewarded().InstantRewarded(-1);
  rewarded().DestroyRewardedAd(9, true);
  EXPECT_FALSE(rewarded().IsAdAvailable(7));
  interstitial().LoadInterstititalAdOneTime(-1);
  interstitial().ResetInterstitialAdRetries(5);
  // The interstitials have units 0 and 1, so 2 is the first index past the end.
  interstitial().InstantInterstitial(2);
  Step(10);
  EXPECT_TRUE(RequestedUnits().empty());
  // A lower bound, because the calls on the emptied list add to the warnings of the indexed calls.
  EXPECT_GE(engine::testing::WarningCount("no ad unit at index"), 9);
  // The load, the show and the availability query each warn once for index 7.
  EXPECT_EQ(engine::testing::WarningCount("Admob - Rewarded Ad: no ad unit at index 7"), 3);
}

TEST_F(Controllers, AReadyCursorUnitIsNotLoadedAgainAndNothingIsReported) {
  // A load at an explicit index does not move the rotation's cursor, so it still stands on unit 0
  // when the automatic loads come.
  rewarded().LoadRewardedAd(0);
  Step(4);
  ASSERT_TRUE(rewarded().IsAdAvailable(0));
  log.Watch(manager().RewardedAdEvents(), "event");
  for (int i = 0; i < 2; ++i)
    rewarded().LoadRewardedAd(-1, log.Callback("requested"), log.Callback("loaded"),
                              log.Callback("failed"));
  Step(4);
  EXPECT_EQ(RequestedUnits(), (Lines{"rewarded-0"}));
  EXPECT_EQ(CountLine("Admob - Rewarded Ad already loaded at Index : 0 with ID : rewarded-0"), 2)
      << "the cursor stays where it was";
  // No callback of any kind runs, so a caller that waits for loaded or failed hears nothing when
  // the unit was already ready.
  EXPECT_TRUE(log.entries.empty());
}

TEST_F(Controllers, ConsoleLinesNameTheConfiguredUnitAndTheResponse) {
  // The response ids are set so that the lines can be matched exactly. The interstitial's loaded
  // line does not carry its id.
  AdsNetwork::QueueFill("rewarded-0", {"resp-A", "Source"});
  AdsNetwork::QueueFill("inter-0", {"resp-B", "Source"});
  AdsNetwork::QueueFill("rinter-0", {"resp-C", "Source"});
  rewarded().LoadRewardedAd(0);
  interstitial().LoadInterstititalAd(0);
  rinter().LoadRewardedInterstitialAd(0);
  Step(4);
  const Lines expected = {"Admob - Loading Rewarded Ad at Index : 0 with ID : rewarded-0",
                          "Admob - Loading Interstitial Ad at Index : 0 with ID : inter-0",
                          "Loading Rewarded Interstitial Ad at Index : 0 with ID : rinter-0",
                          "Admob - Rewarded Ad Loaded : resp-A",
                          "Admob - Interstitial ad Loaded.",
                          "Rewarded Interstitial Ad Loaded : resp-C"};
  // The loading lines come first because each load logs at once, while the fills arrive during the
  // steps.
  EXPECT_EQ(ConsoleLines(), expected);

  // Drops the lines of the loads, so that the next comparison covers the show alone.
  engine::Debug::ClearLines();
  rewarded().ShowRewardedAd(0, false);
  Step(5);
  EXPECT_EQ(ConsoleLines(),
            (Lines{"Admob - Showing Rewarded ad at index : 0 with ID : rewarded-0",
                   "Admob - Showing Rewarded Ad", "Admob - Rewarded ad opened.",
                   "Admob - Rewarded ad recorded an impression.", "Reward coins Granted : 10",
                   // The ad had the app in the background; no facade here.
                   "Admob - App Open Ad: no ads facade to show the resume ad",
                   "Admob - Rewarded ad closed."}));
}

TEST_F(Controllers, ADevelopmentBuildRequestsTheTestUnitsButLogsTheConfiguredOnes) {
  // The switch is read when a load is made, so it has to be set before the three loads.
  engine::Application::SetDevelopmentBuild(true);
  rewarded().LoadRewardedAd(0);
  interstitial().LoadInterstititalAd(1);
  rinter().LoadRewardedInterstitialAd(1);
  EXPECT_EQ(RequestedUnits(), (Lines{RewardeddAd::TEST_AD_ID, InterstitiallAd::TEST_AD_ID,
                                     InterstitialRewardedAd::TEST_AD_ID}));
  EXPECT_EQ(CountLine("Admob - Loading Interstitial Ad at Index : 1 with ID : inter-1"), 1);
}

// One series of failed loads: the format, how it loads, and the waits between its requests.
struct BackOffCase {
  const char* name;
  std::function<void(Toolkit&)> load;
  // The unit ids of all expected requests, beginning with the first load.
  Lines units;
  // Seconds between neighboring requests, so this list is one shorter than the units. The value
  // for a counter n is 2 to the power of min(n, 6): a counter starting at 3 gives 8, 16, 32, 64,
  // 64, and one starting at 1 gives 2, 4, 8 and so on.
  std::vector<float> waits;
};

// GoogleTest finds this by argument-dependent lookup and prints the name, as it has no readable
// form of its own for a struct that holds a std::function.
void PrintTo(const BackOffCase& c, std::ostream* os) {
  *os << c.name;
}

class BackOff : public ::testing::TestWithParam<BackOffCase> {};

TEST_P(BackOff, FailedLoadsAreRetriedAfterTwoToTheMinOfNAndSixSeconds) {
  const BackOffCase& c = GetParam();
  // Built in the body since this fixture holds no toolkit. The long frame keeps the minutes of
  // simulated waiting down to a few thousand steps.
  OnlineToolkit toolkit(0.1);
  // A standing answer applies to every request without one of its own, so the series goes on
  // failing until the expected number of requests is reached.
  AdsNetwork::SetStandingLoad(LoadOutcome::Failed(AdError::NoFill()));
  std::vector<float> times;
  c.load(toolkit.kit);
  std::size_t seen = 0;
  // The condition also does the recording: it notes the game time of requests it has not seen yet.
  // The limit of 400 seconds leaves room for the longest series, whose waits add up to 190.
  toolkit.stepper.StepUntil(
      [&] {
        for (; seen < RequestedUnits().size(); ++seen) times.push_back(engine::Time::time());
        return seen == c.units.size();
      },
      400.0);
  // This has to be fatal, because the loop below indexes the waits by the number of recorded
  // requests.
  ASSERT_EQ(RequestedUnits(), c.units);
  for (std::size_t i = 1; i < times.size(); ++i) {
    const float gap = times[i] - times[i - 1];
    // A retry may hardly come early, but it may be late by the frames the failure needs to arrive
    // plus the rounding to whole frames.
    EXPECT_GE(gap, c.waits[i - 1] - 0.01f) << "retry " << i;
    EXPECT_LE(gap, c.waits[i - 1] + 0.6f) << "retry " << i;
  }
}

// Two things vary across the cases: the starting wait, 2 seconds for rewarded interstitial and
// native ads and 8 for the others, and the target, where an indexed load repeats its unit and an
// automatic one moves on through the rotation.
INSTANTIATE_TEST_SUITE_P(
    EachFormatFromItsStartingCounter, BackOff,
    ::testing::Values(
        BackOffCase{
            "RewardedAutomaticMovesOnThroughTheRotation",
            [](Toolkit& kit) { kit.rewarded->LoadRewardedAd(-1); },
            {"rewarded-0", "rewarded-2", "rewarded-0", "rewarded-2", "rewarded-0", "rewarded-2"},
            {8, 16, 32, 64, 64}},
        BackOffCase{"InterstitialAtAnIndexRetriesThatUnit",
                    [](Toolkit& kit) { kit.interstitial->LoadInterstititalAd(1); },
                    {"inter-1", "inter-1", "inter-1", "inter-1", "inter-1", "inter-1"},
                    {8, 16, 32, 64, 64}},
        BackOffCase{"RewardedInterstitialAtAnIndexStartsAtTwoSeconds",
                    [](Toolkit& kit) { kit.rewardedInterstitial->LoadRewardedInterstitialAd(1); },
                    {"rinter-1", "rinter-1", "rinter-1", "rinter-1", "rinter-1", "rinter-1",
                     "rinter-1", "rinter-1"},
                    {2, 4, 8, 16, 32, 64, 64}},
        BackOffCase{"RewardedInterstitialAutomatic",
                    [](Toolkit& kit) { kit.rewardedInterstitial->LoadRewardedInterstitialAd(-1); },
                    {"rinter-0", "rinter-1", "rinter-0", "rinter-1"},
                    {2, 4, 8}},
        BackOffCase{"AppOpenAutomaticMovesOnThroughTheRotation",
                    [](Toolkit& kit) { kit.appOpen->LoadAppOpenAd(-1, false); },
                    {"appopen-0", "appopen-1", "appopen-0", "appopen-1", "appopen-0"},
                    {8, 16, 32, 64}},
        BackOffCase{"AppOpenAtAnIndexRetriesThatUnit",
                    [](Toolkit& kit) { kit.appOpen->LoadAppOpenAd(1, false); },
                    {"appopen-1", "appopen-1", "appopen-1"},
                    {8, 16}},
        BackOffCase{"BannerAtAnIndexRetriesThatUnit",
                    [](Toolkit& kit) { kit.banner->LoadBannerAd(2); },
                    {"banner-2", "banner-2", "banner-2", "banner-2", "banner-2", "banner-2"},
                    {8, 16, 32, 64, 64}},
        BackOffCase{"BannerAutomaticSkipsTheExcludedUnit",
                    [](Toolkit& kit) { kit.banner->LoadBannerAd(-1); },
                    {"banner-0", "banner-2", "banner-0"},
                    {8, 16}},
        BackOffCase{"NativeAtAnIndexStartsAtTwoSeconds",
                    [](Toolkit& kit) { kit.native->LoadNativeAd(1, 0); },
                    {"native-1", "native-1", "native-1", "native-1", "native-1", "native-1",
                     "native-1", "native-1"},
                    {2, 4, 8, 16, 32, 64, 64}}),
    [](const ::testing::TestParamInfo<BackOffCase>& info) { return info.param.name; });

// Frames of a tenth of a second, for tests that wait through whole retry periods.
class SlowFrames : public Controllers {
 protected:
  SlowFrames() : Controllers(0.1) {}
  // Steps until the number of requests has grown; answers the game time it took.
  float UntilRequests(std::size_t count) {
    const float start = engine::Time::time();
    // The count is the total since the test began, not the number of new requests. If it is not
    // reached, the result is about 200 seconds, far outside the ranges expected below.
    toolkit.stepper.StepUntil([&] { return RequestedUnits().size() >= count; }, 200.0);
    return engine::Time::time() - start;
  }
};

TEST_F(SlowFrames, ASuccessResetsTheBackOffToItsFirstWait) {
  // One failure for each usable unit: rewarded-0 fails, rewarded-2 fails after 8 seconds, and
  // rewarded-0 fills on its second request 16 seconds later.
  AdsNetwork::QueueError("rewarded-0", AdError::NoFill());
  AdsNetwork::QueueError("rewarded-2", AdError::NoFill());
  rewarded().LoadRewardedAd(-1);
  EXPECT_NEAR(UntilRequests(2), 8.0f, 0.6f);
  EXPECT_NEAR(UntilRequests(3), 16.0f, 0.6f);
  Step(5);
  ASSERT_TRUE(rewarded().IsAdAvailable(-1)) << "the third try filled";
  // Uses up the filled ad, so that the next automatic load starts from units that are not ready.
  rewarded().ShowRewardedAd(-1, false);
  Step(5);
  AdsNetwork::QueueError("rewarded-2", AdError::NoFill());
  rewarded().LoadRewardedAd(-1);
  EXPECT_EQ(RequestedUnits().back(), "rewarded-2");
  // Without the reset by the success this wait would be the third of the series, 32 seconds.
  EXPECT_NEAR(UntilRequests(5), 8.0f, 0.6f);
}

TEST_F(SlowFrames, ARetryDueOfflineWaitsForTheConnectionAndStartsTheSeriesAgain) {
  AdsNetwork::SetStandingLoad(LoadOutcome::Failed(AdError::NoFill()));
  rinter().LoadRewardedInterstitialAd(0);
  EXPECT_NEAR(UntilRequests(2), 2.0f, 0.6f);
  EXPECT_NEAR(UntilRequests(3), 4.0f, 0.6f);
  SetOnline(false);
  // The third wait is 8 seconds, so the retry falls due well within these 20 and has to be held
  // back.
  StepFor(20.0);
  EXPECT_EQ(RequestedUnits().size(), 3u) << "nothing loads while offline";
  SetOnline(true);
  // A single frame is enough, so the queued load does not wait for a new back-off period.
  Step();
  EXPECT_EQ(RequestedUnits().size(), 4u) << "the queued retry runs at the reconnection";
  EXPECT_NEAR(UntilRequests(5), 2.0f, 0.6f) << "the series starts again with the shortest wait";
}

TEST_F(SlowFrames, ARetriedIndexedLoadReportsToItsOwnCallerNotToTheUnitsLastSuccess) {
  interstitial().LoadInterstititalAd(1, {}, log.Callback("earlier.loaded"));
  Step(4);
  // Clears the unit that the first load filled, so that the second load starts without an ad.
  interstitial().DestroyInterstitialAd(1, false);
  AdsNetwork::QueueError("inter-1", AdError::NoFill());
  interstitial().LoadInterstititalAd(1, log.Callback("caller.requested"),
                                     log.Callback("caller.loaded"), log.Callback("caller.failed"));
  // Request 1 belongs to the earlier caller, request 2 is the failure and request 3 its retry.
  UntilRequests(3);
  Step(5);
  // The retry reports requested a second time to the same caller, and the callback of the earlier
  // load is not run again.
  EXPECT_EQ(log.Names(), (Lines{"earlier.loaded", "caller.requested", "caller.failed",
                                "caller.requested", "caller.loaded"}));
  EXPECT_TRUE(interstitial().IsAdAvailable(1));
}

TEST_F(SlowFrames, ASuccessEndsARetryOfThatUnitStillWaiting) {
  // Both formats go through the same steps: rewarded interstitial, whose first wait is 2 seconds,
  // and rewarded, whose first wait is 8.
  for (const auto& [load, unit] : std::vector<std::pair<std::function<void()>, std::string>>{
           {[this] { rinter().LoadRewardedInterstitialAd(1); }, "rinter-1"},
           {[this] { rewarded().LoadRewardedAd(2); }, "rewarded-2"}}) {
    AdsNetwork::QueueError(unit, AdError::NoFill());
    load();
    Step(3);  // failed; its retry waits
    load();   // a second load of the same unit fills meanwhile
    Step(3);
    const std::size_t requests = RequestedUnits().size();
    // Longer than the 64 second cap, so the waiting retry would have come due whatever its
    // counter.
    StepFor(70.0);
    EXPECT_EQ(RequestedUnits().size(), requests) << unit << ": the retry never runs";
  }
  EXPECT_TRUE(rinter().IsAdAvailable(1));
  EXPECT_TRUE(rewarded().IsAdAvailable(2));
}

// One format's load and its show with reload, kept as functions so that the test body is the same
// for both.
struct ReloadCase {
  const char* name;
  std::function<void(Toolkit&)> load;
  std::function<void(Toolkit&)> show;
  const char* unit;
  // Requests within 20 s of a reload that fails: none more when its retry is off.
  std::size_t requestsAfterAFailedReload;
};

void PrintTo(const ReloadCase& c, std::ostream* os) {
  *os << c.name;
}

class ShowWithReload : public ::testing::TestWithParam<ReloadCase> {};

TEST_P(ShowWithReload, AtAnIndexTheSameUnitReloadsAfterTheClose) {
  const ReloadCase& c = GetParam();
  OnlineToolkit toolkit(0.1);
  c.load(toolkit.kit);
  toolkit.stepper.Step(3);
  // Set after the first load has filled and before the show, so that the ad can be shown but its
  // reload fails.
  AdsNetwork::SetStandingLoad(LoadOutcome::Failed(AdError::NoFill()));
  c.show(toolkit.kit);
  toolkit.stepper.StepUntil([] { return RequestedUnits().size() == 2; }, 5.0);
  EXPECT_EQ(RequestedUnits(), (Lines{c.unit, c.unit})) << "reloaded after the close";
  toolkit.stepper.StepFor(20.0);
  // Counted in total. With retry off there are the load and the reload, 2. With retry on a third
  // follows after 8 seconds, and a fourth would need 16 more, past the 20 seconds.
  EXPECT_EQ(RequestedUnits().size(), c.requestsAfterAFailedReload);
}

INSTANTIATE_TEST_SUITE_P(
    RewardedAndInterstitial, ShowWithReload,
    ::testing::Values(
        ReloadCase{"RewardedReloadsWithRetryOff",
                   [](Toolkit& kit) { kit.rewarded->LoadRewardedAd(0); },
                   [](Toolkit& kit) { kit.rewarded->ShowRewardedAd(0, true); }, "rewarded-0", 2},
        ReloadCase{"InterstitialShowTurnsRetryOn",
                   [](Toolkit& kit) { kit.interstitial->LoadInterstititalAd(0); },
                   [](Toolkit& kit) { kit.interstitial->ShowInterstitialAd(0, true); }, "inter-0",
                   3}),
    [](const ::testing::TestParamInfo<ReloadCase>& info) { return info.param.name; });

TEST_F(Controllers, AShowOfTheLastUnitWithReloadRunsCloseThenTheNextLoadThenTheEvent) {
  rewarded().LoadRewardedAd(-1);
  Step(4);
  ASSERT_TRUE(rewarded().IsAdAvailable(-1));
  std::vector<std::string> order;
  manager().RewardedAdEvents().OnAdClose.AddListener([&] {
    // Each entry records how many requests exist and the frame, which places the reload between
    // the two callbacks without a hook of its own.
    order.push_back("OnAdClose with " + std::to_string(RequestedUnits().size()) + " requests@" +
                    std::to_string(Frame()));
  });
  rewarded().ShowRewardedAd(-1, true, {}, [&] {
    order.push_back("close with " + std::to_string(RequestedUnits().size()) + " requests@" +
                    std::to_string(Frame()));
  });
  Step(6);
  ASSERT_EQ(order.size(), 2u);
  // The part from the at sign on is the frame number. Comparing both entries with it shows that
  // close, reload and event share one frame.
  const std::string frame = order[0].substr(order[0].find('@'));
  EXPECT_EQ(order[0], "close with 1 requests" + frame);
  EXPECT_EQ(order[1], "OnAdClose with 2 requests" + frame) << "one executor update";
  EXPECT_EQ(RequestedUnits(), (Lines{"rewarded-0", "rewarded-2"})) << "on through the rotation";
}

TEST_F(Controllers, AShowOfAUnitThatIsNotReadyOnlyWarns) {
  log.Watch(manager().RewardedAdEvents(), "event");
  // Set by hand so that the check after the show has a known starting value.
  manager().RewardedAdActive = false;
  rewarded().ShowRewardedAd(0, true, log.Callback("open"), log.Callback("close"), {},
                            log.Callback("viewFail"));
  interstitial().ShowInterstitialAd(-1, true, log.Callback("open"));
  Step(10);
  EXPECT_TRUE(log.entries.empty());
  EXPECT_FALSE(manager().RewardedAdActive);
  EXPECT_EQ(engine::testing::WarningCount("Admob - Rewarded Ad Not Ready"), 1);
  EXPECT_EQ(engine::testing::WarningCount("Admob - Interstitial Ad Not Ready"), 1);
  // Reload was asked for in both shows, but a show that does not start has no close to trigger it.
  EXPECT_TRUE(RequestedUnits().empty());
}

TEST_F(Controllers, TheOnScreenFlagRisesAtTheShowAndFallsAtTheCloseOrTheFailure) {
  rewarded().LoadRewardedAd(0);
  rinter().LoadRewardedInterstitialAd(0);
  AdsNetwork::QueueFill("inter-0");
  interstitial().LoadInterstititalAd(0);
  Step(4);
  // Step by step, each pump of the dispatcher hands over one event of the show, so the flag can be
  // checked while the ad is still open.
  AdsNetwork::QueueShow("rewarded-0", ShowScript::Standard({1000}).StepByStep());
  rewarded().ShowRewardedAd(0, false);
  EXPECT_TRUE(manager().RewardedAdActive) << "from the show request";
  sdk::Dispatcher::Pump();  // opened
  Step(2);
  EXPECT_TRUE(manager().RewardedAdActive);
  // Brings the remaining events one at a time; by the end of the loop the close has been handled.
  for (int i = 0; i < 4; ++i) {
    sdk::Dispatcher::Pump();
    Step(2);
  }
  EXPECT_FALSE(manager().RewardedAdActive) << "closed";

  rinter().ShowRewardedInterstitialAd(0, false);
  // Each format has its own flag, so the two checks after this one make sure that the others stay
  // down.
  EXPECT_TRUE(manager().RewardedInterstitialAdActive);
  EXPECT_FALSE(manager().RewardedAdActive);
  EXPECT_FALSE(manager().InterstitialAdActive);
  Step(5);
  EXPECT_FALSE(manager().RewardedInterstitialAdActive);

  // A show that fails sends no close, so the flag has to be lowered on the failure path as well.
  AdsNetwork::QueueShow("inter-0", ShowScript::FailToShow({0, "busy"}));
  interstitial().ShowInterstitialAd(0, false);
  EXPECT_TRUE(manager().InterstitialAdActive);
  Step(4);
  EXPECT_FALSE(manager().InterstitialAdActive);
  EXPECT_EQ(engine::testing::WarningCount("Admob - Interstitial ad Failed to Show. Code: 0"), 1);
}

TEST_F(Controllers, AnInstantShowLoadsTheUnitAndShowsItBetweenTheCallerAndTheEvent) {
  std::vector<std::string> order;
  manager().RewardedAdEvents().OnAdLoadSuccess.AddListener([&] {
    order.push_back(std::string("event, on screen ") + (manager().RewardedAdActive ? "yes" : "no"));
  });
  rewarded().InstantRewarded(2, {}, [&] {
    order.push_back(std::string("caller, on screen ") +
                    (manager().RewardedAdActive ? "yes" : "no"));
  });
  Step(3);
  // The caller hears of the load before the show is requested, and the shared event follows when
  // the flag is already up.
  EXPECT_EQ(order, (Lines{"caller, on screen no", "event, on screen yes"}));
  EXPECT_EQ(CountLine("Admob - Loading Instant Rewarded Ad at Index : 2 with ID : rewarded-2"), 1);
  EXPECT_EQ(CountLine("Admob - Showing Instant Rewarded ad at index : 2 with ID : rewarded-2"), 1);
  EXPECT_EQ(rewarded().lastAdIndex(), 0) << "instant operations leave the last index alone";
  Step(5);

  AdsNetwork::SetStandingLoad(LoadOutcome::Failed(AdError::NoFill()));
  interstitial().InstantInterstitial(1);
  // 20 seconds are well past the first interstitial retry wait of 8.
  StepFor(20.0);
  EXPECT_EQ(RequestedUnits(), (Lines{"rewarded-2", "inter-1"})) << "an instant load is not retried";

  // Replaces the standing failure, which would otherwise fail the following load too.
  AdsNetwork::SetStandingLoad(LoadOutcome::Filled());
  rinter().LoadRewardedInterstitialAd(1);
  Step(3);
  rinter().InstantRewardedInterstitial(1, log.Callback("requested"), log.Callback("loaded"), {},
                                       log.Callback("open"));
  EXPECT_EQ(CountLine("Rewarded Interstitial Ad already loaded at Index : 1 with ID : rinter-1"),
            1);
  Step(3);
  // The requested and loaded callbacks stay silent because no load takes place; just the show's
  // own callback runs.
  EXPECT_EQ(log.Names(), (Lines{"open"})) << "ready: shown at once, nothing loads";
}

TEST_F(Controllers, DestroyingEveryUnitStopsEveryRetry) {
  rewarded().LoadRewardedAd(0);
  Step(3);
  // Unit 0 is already filled and keeps its ad, so the test has both a ready unit and a failing one
  // to destroy.
  AdsNetwork::SetStandingLoad(LoadOutcome::Failed(AdError::NoFill()));
  rewarded().LoadRewardedAd(2);
  rewarded().LoadRewardedAd(-1);
  Step(3);
  ASSERT_TRUE(rewarded().IsAdAvailable(0));
  const std::size_t requests = RequestedUnits().size();
  // For a destroy, -1 means all units, not the one under the cursor.
  rewarded().DestroyRewardedAd(-1, true);
  EXPECT_FALSE(rewarded().IsAdAvailable(0));
  EXPECT_FALSE(rewarded()._rewardedAdUnits[0]._rewardedAd());
  // Outlasts the longest wait of 64 seconds, so a surviving retry would have added a request.
  StepFor(80.0);
  EXPECT_EQ(RequestedUnits().size(), requests);
}

TEST_F(Controllers, TheInterstitialUnitReadsItsRetryFlagWhenTheLoadFails) {
  // The failure is held back for ten frames, which leaves time to change the retry flag between
  // the load and its answer.
  AdsNetwork::QueueError("inter-1", AdError::NoFill(), sdk::Timing::AfterFrames(10));
  interstitial().LoadInterstititalAdOneTime(1);
  EXPECT_EQ(CountLine("Admob - Loading Interstitial Ad One Time at Index : 1 with ID : inter-1"),
            1);
  interstitial().ShowInterstitialAd(1, true);  // not ready yet, but forces the retry on
  // Ten frames plus the 8 second wait come to about 8.2 seconds, so just the first retry falls
  // inside this span, and it fills.
  StepFor(10.0);
  EXPECT_EQ(RequestedUnits(), (Lines{"inter-1", "inter-1"}));

  AdsNetwork::QueueError("inter-0", AdError::NoFill(), sdk::Timing::AfterFrames(10));
  interstitial().LoadInterstititalAd(0);
  // The load itself had the retry on; switching it off before the failure arrives is enough to
  // stop it.
  interstitial().ResetInterstitialAdRetries(0);
  EXPECT_EQ(CountLine("Admob - Interstitial Reloading Stopped At Index: 0"), 1);
  StepFor(20.0);
  EXPECT_EQ(RequestedUnits(), (Lines{"inter-1", "inter-1", "inter-0"}));

  AdsNetwork::QueueError("inter-0", AdError::NoFill());
  interstitial().LoadInterstititalAdOneTime(0);
  StepFor(20.0);
  EXPECT_EQ(RequestedUnits().size(), 4u) << "a one-time load is not retried";
}

}  // namespace
