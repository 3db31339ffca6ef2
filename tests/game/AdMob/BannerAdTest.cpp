/*
 * Drives the banner ads against a scripted ads network and a frame stepper, then checks the views,
 * the requests, the console lines and the callbacks. A test queues the network's answers by unit
 * id, calls the manager or the banner class, steps a few frames so that the answers arrive, and
 * reads the result. The view and the request exist as soon as an online load returns, while fills,
 * failures and retries need steps. Answers are therefore queued before the load that is to receive
 * them.
 */
#include "game/AdMob/BannerAd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/testing/LogLines.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/LoadOutcome.h"
#include "tests/game/AdMob/AdMobTestSupport.h"

namespace {

using namespace admob_test;
using sdk::ads::AdError;
using sdk::ads::AdPosition;
using sdk::ads::AdsNetwork;
using sdk::ads::LoadOutcome;

// The tests rely on three configured units: 0 is adaptive at the bottom, 1 is excluded from the
// rotation, and 2 is a standard banner in the center.
class Banner : public ::testing::Test {
 protected:
  AdManager& manager() { return *toolkit.kit.manager; }
  BannerAd& banner() { return *toolkit.kit.banner; }
  BannerAd::BannerAdUnit& unit(int index) {
    return banner()._bannerAdUnits[static_cast<std::size_t>(index)];
  }
  // Reads the unit's current pointer, so after a reload it gives the new view. A test that wants
  // to watch a replaced view has to keep its own copy first.
  std::shared_ptr<sdk::ads::BannerView> view(int index) { return unit(index)._bannerView(); }
  void Step(int frames = 1) { toolkit.stepper.Step(frames); }

  // One frame lasts a tenth of a second, so the first retry wait of 8 seconds takes about 80
  // steps.
  OnlineToolkit toolkit{0.1};
  Recorder log;
};

TEST_F(Banner, EveryLoadMakesANewHiddenViewThatShowsOnlyWhenToggled) {
  banner().LoadBannerAd(0);
  const auto first = view(0);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->visible()) << "hidden from the start";
  EXPECT_EQ(first->size(), BannerAd::SizeOf(BannerAd::BannerType::Adaptive));
  EXPECT_EQ(first->position(), AdPosition::Bottom);
  Step(3);
  ASSERT_TRUE(banner().IsAdAvailable(0));
  EXPECT_FALSE(first->visible());
  manager().ToggleBannerAd(0, true);
  EXPECT_TRUE(first->visible());

  // The queued error meets just the next request for this unit. The one after it gets the default
  // answer, a fill, which is what lets the retry succeed.
  AdsNetwork::QueueError("banner-0", AdError::NoFill());
  banner().LoadBannerAd(0);
  EXPECT_TRUE(first->destroyed()) << "no already-loaded test: the view is replaced";
  EXPECT_FALSE(unit(0).isBannerLoaded());
  Step(3);
  EXPECT_FALSE(banner().IsAdAvailable(0));
  // Request 1 was the fill, request 2 the queued failure and request 3 is the retry, due after 8
  // seconds and so inside the limit of 10.
  toolkit.stepper.StepUntil([] { return RequestedUnits().size() == 3; }, 10.0);
  Step(3);
  EXPECT_TRUE(banner().IsAdAvailable(0)) << "the retry filled";
  EXPECT_FALSE(view(0)->visible()) << "and stays hidden until the next toggle";
  // With -1 the toggle picks the unit itself, which here is unit 0, the only one loaded.
  manager().ToggleBannerAd(-1, true);
  EXPECT_TRUE(view(0)->visible());
  manager().ToggleBannerAd(-1, false);
  EXPECT_FALSE(view(0)->visible());
}

TEST_F(Banner, ALoadedBannerSeenForTheFirstTimeLogsItsImpressionWithoutThePrefix) {
  log.Watch(manager().BannerAdEvents(), "event");
  manager().DisplayBannerAd(2, log.Callback("requested"), log.Callback("loaded"),
                            log.Callback("failed"), log.Callback("impression"));
  Step(3);
  EXPECT_EQ(CountLine("Admob - Banner ad Loaded."), 1);
  EXPECT_EQ(CountLine("Banner ad recorded an impression."), 0) << "not while hidden";
  manager().ToggleBannerAd(2, true);
  Step(3);
  EXPECT_EQ(CountLine("Banner ad recorded an impression."), 1);
  // At each of the three stages the caller's own callback runs before the shared event.
  EXPECT_EQ(log.Names(), (Lines{"requested", "event.OnAdRequested", "loaded",
                                "event.OnAdLoadSuccess", "impression", "event.OnAdViewSuccess"}));
}

TEST_F(Banner, ACollapsibleLoadCarriesItsExtraAndIsNeverRetried) {
  log.Watch(manager().BannerAdEvents(), "event");
  AdsNetwork::SetStandingLoad(LoadOutcome::Failed(AdError::NoFill()));
  manager().CollapsibleBannerAd(0, {}, {}, log.Callback("failed"));
  Step(3);
  ASSERT_EQ(AdsNetwork::Requests().size(), 1u);
  EXPECT_EQ(AdsNetwork::Requests()[0].request.extras.at("collapsible"), "bottom");
  EXPECT_EQ(engine::testing::WarningCount("Admob - Banner ad Failed to Load. "), 1);
  EXPECT_EQ(log.Names(), (Lines{"event.OnAdRequested", "failed", "event.OnAdLoadFail"}));
  // 80 seconds outlast even the longest retry wait of 64 seconds, so a retry still waiting would
  // have shown up in the count.
  toolkit.stepper.StepFor(80.0);
  EXPECT_EQ(RequestedUnits().size(), 1u);

  banner().LoadBannerAd(0);
  // The standing failure is still set, so request 2 fails as well and request 3 is its retry.
  toolkit.stepper.StepUntil([] { return RequestedUnits().size() == 3; }, 10.0);
  EXPECT_TRUE(AdsNetwork::Requests()[2].request.extras.empty())
      << "a plain load's retry asks for no collapsible banner";

  SetOnline(false);
  // A plain display made offline is queued until the connection returns, but a collapsible load is
  // not.
  manager().CollapsibleBannerAd(2);
  Step(3);
  SetOnline(true);
  Step(3);
  EXPECT_EQ(CountLine("Admob - Loading Banner Ad at Index : 2 with ID : banner-2"), 0)
      << "offline it is dropped";
}

TEST_F(Banner, TheRotationsCursorMovesOnePastTheUnitItChoseAndMayRestOnAnExcludedOne) {
  // Loads without an answer neither fill nor fail, so no retry can move the cursor between the
  // three loads.
  for (const char* id : {"banner-0", "banner-2"}) {
    AdsNetwork::QueueNoAnswer(id);
    AdsNetwork::QueueNoAnswer(id);
  }
  std::vector<int32_t> cursors;
  for (int i = 0; i < 3; ++i) {
    banner().LoadBannerAd(-1);
    cursors.push_back(banner().adIDIndex());
  }
  EXPECT_EQ(RequestedUnits(), (Lines{"banner-0", "banner-2", "banner-0"}));
  // Load 1 takes unit 0 and leaves the cursor on 1. Load 2 finds 1 excluded, takes 2 and wraps the
  // cursor to 0. Load 3 takes unit 0 again.
  EXPECT_EQ(cursors, (std::vector<int32_t>{1, 0, 1}));
  EXPECT_EQ(CountLine("Admob - Loading Banner Ad at Index : 0 with ID : banner-0"), 2);
  EXPECT_EQ(CountLine("Admob - Loading Banner Ad at Index : 1 with ID : banner-1"), 1)
      << "the excluded unit under the cursor is named before the walk skips it";
  EXPECT_FALSE(view(1)) << "the excluded unit never loads";
}

TEST_F(Banner, AFailedAutomaticLoadIsRetriedOnTheNextUnitAfterEightSeconds) {
  AdsNetwork::QueueError("banner-0", AdError::NoFill());
  banner().LoadBannerAd(-1);
  Step(3);
  EXPECT_EQ(RequestedUnits(), (Lines{"banner-0"}));
  toolkit.stepper.StepFor(7.0);
  EXPECT_EQ(RequestedUnits().size(), 1u);
  // The clock goes from 7.3 to 8.8 seconds after the load, past the 8 second wait. The cursor
  // rested on excluded unit 1, so the retry goes to unit 2.
  toolkit.stepper.StepFor(1.5);
  EXPECT_EQ(RequestedUnits(), (Lines{"banner-0", "banner-2"}));
}

TEST_F(Banner, AMovedViewIsPlacedAtItsConfiguredPositionAgainByItsNextLoad) {
  banner().LoadBannerAd(2);
  Step(3);
  // This moves the live view but leaves the unit's configured position as it was, which the next
  // load reads.
  manager().SetBannerAdPosition(2, AdPosition::Top);
  EXPECT_EQ(view(2)->position(), AdPosition::Top);
  banner().LoadBannerAd(2);
  EXPECT_EQ(view(2)->position(), AdPosition::Center);
  EXPECT_EQ(view(2)->size(), sdk::ads::AdSize::Banner());

  Step(3);
  ASSERT_TRUE(banner().IsAdAvailable(2));
  manager().DestroyBannerAd(2, true);
  EXPECT_FALSE(view(2));
  EXPECT_TRUE(unit(2).isBannerLoaded()) << "a destroy leaves the flag";
  // Availability cannot rest on the loaded flag alone, since the flag is still true here although
  // the view is gone.
  EXPECT_FALSE(manager().IsBannerAvailable(2));
}

TEST_F(Banner, OutOfRangeIndexesWarnAnswerFalseAndDoNothing) {
  // Loads and toggles accept -1 as an automatic choice, but this query treats it as out of range.
  EXPECT_FALSE(manager().IsBannerAvailable(-1));
  EXPECT_FALSE(manager().IsBannerAvailable(3));
  manager().SetBannerAdPosition(-1, AdPosition::Top);
  manager().SetBannerAdPosition(7, AdPosition::Top);
  manager().CollapsibleBannerAd(-1);
  manager().CollapsibleBannerAd(9);
  manager().ToggleBannerAd(4, true);
  manager().DisplayBannerAd(5);
  manager().DestroyBannerAd(6, true);
  Step(5);
  EXPECT_TRUE(RequestedUnits().empty());
  // One warning for each of the nine calls above, the two queries included.
  EXPECT_EQ(engine::testing::WarningCount("Admob - Banner Ad: no ad unit at index"), 9);
  // The true marks the single unit as excluded, so an automatic load has nothing to choose.
  banner()._bannerAdUnits = {{"a", true}};
  banner().LoadBannerAd(-1);
  EXPECT_EQ(engine::testing::WarningCount("every ad unit is excluded from the rotation"), 1);
}

TEST_F(Banner, OfflineLoadsAndDestroysWaitForTheConnection) {
  banner().LoadBannerAd(0);
  Step(3);
  SetOnline(false);
  // Neither call has an effect until the connection is back: the view survives and no request goes
  // out.
  manager().DestroyBannerAd(0, false);
  manager().DisplayBannerAd(2);
  Step(3);
  EXPECT_TRUE(view(0)) << "queued";
  EXPECT_EQ(RequestedUnits().size(), 1u);
  SetOnline(true);
  Step(3);
  EXPECT_FALSE(view(0));
  EXPECT_EQ(RequestedUnits(), (Lines{"banner-0", "banner-2"}));
}

}  // namespace
