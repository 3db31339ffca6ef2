#include "game/AdMob/AppOpenedAd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/LogLines.h"
#include "engine/time/Clock.h"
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

class AppOpen : public ::testing::Test {
 protected:
  explicit AppOpen(double frameTime = 1.0 / 60.0) : toolkit(frameTime) {}

  AdManager& manager() { return *toolkit.kit.manager; }
  AppOpenedAd& appOpen() { return *toolkit.kit.appOpen; }
  AppOpenedAd::AppOpenAdUnit& unit(int index) {
    return appOpen()._appOpenAdUnits[static_cast<std::size_t>(index)];
  }
  void Step(int frames = 1) { toolkit.stepper.Step(frames); }
  // Loads the unit with the callbacks of a caller named `who`.
  void LoadWith(int32_t index, bool reload, const std::string& who) {
    appOpen().LoadAppOpenAd(index, reload, log.Callback(who + ".requested"),
                            log.Callback(who + ".loaded"), log.Callback(who + ".failed"),
                            log.Callback(who + ".open"), log.Callback(who + ".close"),
                            log.Callback(who + ".impression"), log.Callback(who + ".viewFail"));
  }

  OnlineToolkit toolkit;
  Recorder log;
};

TEST_F(AppOpen, ALoadedAdIsLoadedAgainAfterFourHoursWithItsStoredFlagsAndCallbacks) {
  toolkit.stepper.SetFrameTime(1.0 / 3.0);
  log.Watch(manager().AppOpenAdEvents(), "event");
  LoadWith(1, true, "caller");
  Step(3);
  ASSERT_TRUE(appOpen().IsAdAvailable(1));
  const std::shared_ptr<sdk::ads::AppOpenAd> first = unit(1)._appOpenAd();
  EXPECT_EQ(log.Names(), (Lines{"caller.requested", "event.OnAdRequested", "caller.loaded",
                                "event.OnAdLoadSuccess"}));
  ASSERT_TRUE(unit(1)._adExpireTime);
  const engine::LocalDateTime expiry = *unit(1)._adExpireTime;
  const engine::LocalDateTime now = engine::Clock::Now();
  EXPECT_EQ(expiry.hour, (now.hour + 4) % 24);
  EXPECT_EQ(expiry.minute, now.minute);
  // Nothing reads it: an expiry long past changes nothing.
  unit(1)._adExpireTime = engine::LocalDateTime{};
  EXPECT_TRUE(appOpen().IsAdAvailable(1));

  log.Clear();
  toolkit.stepper.StepFor(14400.0 - 10.0);
  EXPECT_EQ(RequestedUnits(), (Lines{"appopen-1"})) << "not before four hours";
  AdsNetwork::QueueError("appopen-1", AdError::NoFill());
  toolkit.stepper.StepFor(12.0);
  EXPECT_TRUE(first->destroyed()) << "the refresh drops the ad it held";
  EXPECT_EQ(RequestedUnits(), (Lines{"appopen-1", "appopen-1"}));
  EXPECT_EQ(log.Names(), (Lines{"caller.requested", "event.OnAdRequested", "caller.failed",
                                "event.OnAdLoadFail"}));
  toolkit.stepper.StepFor(9.0);
  EXPECT_EQ(RequestedUnits().size(), 3u) << "its stored retry flag: the failure is retried";
  EXPECT_EQ(log.Names().back(), "event.OnAdLoadSuccess");
  EXPECT_EQ(log.Names()[log.Names().size() - 2], "caller.loaded")
      << "the stored success callback runs again";
  EXPECT_TRUE(appOpen().IsAdAvailable(1));
}

TEST_F(AppOpen, AShowTakesUnitZeroWheneverItIsReady) {
  appOpen().LoadAppOpenAd(0, false);
  appOpen().LoadAppOpenAd(1, false);
  Step(3);
  ASSERT_EQ(appOpen().lastAdIndex(), 1);
  appOpen().ShowAppOpenAd(-1);
  EXPECT_EQ(CountLine("Admob - Showing App Open ad at index : 0 with ID : appopen-0"), 1);
  EXPECT_EQ(CountLine("Admob - Showing App Open Ad"), 1);
  EXPECT_FALSE(unit(0).IsAdAvailable());
  EXPECT_TRUE(unit(1).IsAdAvailable());
  Step(5);
  appOpen().ShowAppOpenAd(-1);
  EXPECT_EQ(CountLine("Admob - Showing App Open ad at index : 1 with ID : appopen-1"), 1)
      << "with unit 0 used up, the last chosen unit";
}

TEST_F(AppOpen, AShowWithNothingReadySaysNotReadyAndCallsNotAvailableInsideTheCall) {
  log.Watch(manager().AppOpenAdEvents(), "event");
  bool notAvailable = false;
  manager().ShowAppopenAd(
      -1, log.Callback("show"), [&] { notAvailable = true; }, log.Callback("viewFail"));
  EXPECT_TRUE(notAvailable) << "at once, not in a later frame";
  EXPECT_EQ(engine::testing::WarningCount("Admob - App Open Ad Not Ready"), 1);
  Step(5);
  EXPECT_TRUE(log.entries.empty()) << "nothing is broadcast";
}

TEST_F(AppOpen, ShowCallbacksRunInTheSdkCallbackAndTheLoadsOnesFollowWithTheEvent) {
  log.Watch(manager().AppOpenAdEvents(), "event");
  LoadWith(0, false, "load");
  Step(3);
  log.Clear();
  AdsNetwork::QueueShow("appopen-0", ShowScript::Standard({1000}).StepByStep());
  manager().ShowAppopenAd(-1, log.Callback("show.onShow"), log.Callback("show.notAvailable"),
                          log.Callback("show.viewFail"), log.Callback("show.open"),
                          log.Callback("show.close"));
  ASSERT_EQ(log.Names(), (Lines{"show.onShow"}));
  const int shown = Frame();
  sdk::Dispatcher::Pump();  // opened
  Step();
  sdk::Dispatcher::Pump();  // impression
  sdk::Dispatcher::Pump();  // paid
  sdk::Dispatcher::Pump();  // closed
  Step(3);
  EXPECT_EQ(log.Names(),
            (Lines{"show.onShow", "show.open", "load.open", "event.OnAdOpen", "show.close",
                   "load.impression", "event.OnAdViewSuccess", "load.close", "event.OnAdClose"}));
  EXPECT_EQ(log.entries[0], "show.onShow@" + std::to_string(shown));
  const auto frameOf = [&](const std::string& name) {
    for (const auto& e : log.entries)
      if (e.starts_with(name + "@")) return std::stoi(e.substr(e.find('@') + 1));
    return -1;
  };
  EXPECT_EQ(frameOf("load.open"), frameOf("show.open") + 1) << "one update later";
  EXPECT_EQ(frameOf("load.close"), frameOf("show.close") + 1);
  EXPECT_EQ(RequestedUnits().size(), 1u) << "a load at an index without reload stays shown";
}

TEST_F(AppOpen, AnAutomaticLoadIsFollowedByTheNextAutomaticLoadWhateverItsReloadSaid) {
  LoadWith(-1, false, "auto");
  Step(3);
  ASSERT_TRUE(appOpen().IsAdAvailable(-1));
  appOpen().ShowAppOpenAd(-1);
  Step(8);
  EXPECT_EQ(RequestedUnits(), (Lines{"appopen-0", "appopen-1"})) << "on through the rotation";
  EXPECT_EQ(CountLine("Admob - App open ad closed."), 1);
  EXPECT_EQ(log.Names(), (Lines{"auto.requested", "auto.loaded", "auto.open", "auto.impression",
                                "auto.close", "auto.requested", "auto.loaded"}))
      << "the next load keeps the caller's callbacks";
}

TEST_F(AppOpen, ALoadAtAnIndexWithReloadLoadsThatUnitAgainAfterTheClose) {
  LoadWith(1, true, "one");
  Step(3);
  appOpen().ShowAppOpenAd(1);
  AdsNetwork::SetStandingLoad(LoadOutcome::Failed(AdError::NoFill()));
  Step(6);
  EXPECT_EQ(RequestedUnits(), (Lines{"appopen-1", "appopen-1"}));
  toolkit.stepper.StepFor(9.0);
  EXPECT_EQ(RequestedUnits(), (Lines{"appopen-1", "appopen-1", "appopen-1"}))
      << "with retry on, 8 s after the failure";
  EXPECT_EQ(log.Names().back(), "one.failed");
}

TEST_F(AppOpen, OutOfRangeIndexesAndAnEmptyListWarnAndDoNothing) {
  bool notAvailable = false;
  appOpen().LoadAppOpenAd(5, true);
  EXPECT_FALSE(appOpen().IsAdAvailable(5));
  appOpen().DestroyAppOpenAd(9, true);
  appOpen()._appOpenAdUnits.clear();
  appOpen().ShowAppOpenAd(-1, {}, [&] { notAvailable = true; });
  appOpen().LoadAppOpenAd(-1, true);
  EXPECT_FALSE(manager().IsAppOpenAvailable(-1));
  Step(5);
  EXPECT_FALSE(notAvailable);
  EXPECT_TRUE(RequestedUnits().empty());
  EXPECT_GE(engine::testing::WarningCount("Admob - App Open Ad: no ad unit at index"), 5);
}

TEST_F(AppOpen, TheManagerQueuesLoadsOfflineWithEveryCallbackInItsPlaceAndDropsShows) {
  LoadWith(0, false, "ready");
  Step(3);
  SetOnline(false);
  bool notAvailable = false;
  manager().ShowAppopenAd(-1, {}, [&] { notAvailable = true; });
  EXPECT_FALSE(notAvailable);
  EXPECT_TRUE(unit(0).IsAdAvailable()) << "dropped: nothing was shown";
  manager().LoadAppOpenAd(1, true, log.Callback("q.requested"), log.Callback("q.loaded"), {},
                          log.Callback("q.open"), log.Callback("q.close"), {},
                          log.Callback("q.viewFail"));
  Step(5);
  EXPECT_EQ(RequestedUnits().size(), 1u);
  SetOnline(true);
  Step(3);
  ASSERT_EQ(RequestedUnits(), (Lines{"appopen-0", "appopen-1"}));
  manager().SetRestrictBackgroundAppOpen(true);
  EXPECT_TRUE(appOpen().RestrictBackgroundAppOpen());
  EXPECT_TRUE(manager().RestrictBackgroundAppOpen());
  appOpen().DestroyAppOpenAd(0, false);  // else the show would take unit 0
  appOpen().ShowAppOpenAd(1);
  Step(6);
  const Lines names = log.Names();
  const auto queued = std::find(names.begin(), names.end(), "q.requested");
  ASSERT_GE(std::distance(queued, names.end()), 5);
  EXPECT_EQ(Lines(queued, queued + 5),
            (Lines{"q.requested", "q.loaded", "q.open", "q.close", "q.requested"}))
      << "and, with reload, that unit loads again with them";
}

}  // namespace
