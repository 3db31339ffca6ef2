#include <gtest/gtest.h>

#include <string>

#include "game/ConnectionDetector/ConnectionDetector.h"
#include "sdk/ads/AdsNetwork.h"
#include "tests/game/Monetization/AdsManagerTestSupport.h"

namespace {

using ads_test::Events;
using ads_test::Facade;
using ads_test::Logged;
using ads_test::Shows;
using CorvaneAssets::Networking::ConnectionDetector;
using sdk::ads::AdError;
using sdk::ads::AdsNetwork;
using sdk::ads::ShowScript;

int Count(const Events& events, const std::string& event) {
  int count = 0;
  for (const auto& e : events) count += e == event;
  return count;
}

void Click(Facade& f) {
  f.facade->ShowRewarded(-1, true, f.log.Callback("success"), {}, f.log.Callback("fail"),
                         f.log.Callback("reward"));
}

// Online clicks: the unique click only opens a 3-second window of game time; the clicks inside
// it log only the plain online click. The window stands still while game time does.
TEST(RewardedClicks, TheUniqueClickOpensAThreeSecondWindow) {
  Facade f;
  Click(f);
  f.stepper.StepFor(1.0);
  Click(f);
  EXPECT_EQ(Count(Logged(), "Game_RVD_Online_Click"), 2);
  EXPECT_EQ(Count(Logged(), "Game_RVD_Online_Unq_Click"), 1);
  engine::Time::SetTimeScale(0.0f);
  f.stepper.StepFor(5.0);
  EXPECT_TRUE(f.facade->IsEventTimerDeactive) << "paused game time holds the window open";
  engine::Time::SetTimeScale(1.0f);
  f.stepper.StepFor(2.1);
  EXPECT_FALSE(f.facade->IsEventTimerDeactive);
  Click(f);
  EXPECT_EQ(Count(Logged(), "Game_RVD_Online_Unq_Click"), 2);
  EXPECT_EQ(Logged().front(), "Game_RVD_Online_Click");
}

// Misses while ads can be served count up with their event; a ready ad resets the count; an
// offline click (by the probe) leaves it alone.
TEST(RewardedClicks, CountTheMissesWhileAdsCanBeServed) {
  Facade f;
  for (int i = 0; i < 3; ++i) Click(f);
  EXPECT_EQ(f.facade->AdNotAvailable, 3);
  const Events missed = Logged();
  EXPECT_EQ(Count(missed, "RVD_AdNotAvailable1"), 1);
  EXPECT_EQ(Count(missed, "RVD_AdNotAvailable2"), 1);
  EXPECT_EQ(Count(missed, "RVD_AdNotAvailable3"), 1);
  EXPECT_EQ(Count(missed, "fallback_rewarded_not_available"), 3);
  EXPECT_EQ((Events(missed.begin(), missed.begin() + 7)),
            (Events{"Game_RVD_Online_Click", "Game_RVD_Online_Unq_Click", "rewarded_click",
                    "rewarded_not_available", "online_rewarded_click", "RVD_AdNotAvailable1",
                    "fallback_rewarded_not_available"}));

  ConnectionDetector::Main->SetAvailableForTesting(false);
  engine::Debug::ClearLines();
  Click(f);
  EXPECT_EQ(Logged(),
            (Events{"Game_RVD_Offline_Click", "rewarded_click", "offline_rewarded_click"}));
  EXPECT_EQ(f.facade->AdNotAvailable, 3);

  ConnectionDetector::Main->SetAvailableForTesting(true);
  ASSERT_TRUE(f.LoadBoth());
  engine::Debug::ClearLines();
  Click(f);
  EXPECT_EQ(f.facade->AdNotAvailable, 0);
  EXPECT_EQ(Count(Logged(), "rewarded_available"), 1);
}

// The main slot logs no slot events; the caller's success and the reward reach the caller, in
// a later frame.
TEST(RewardedShow, TheMainSlotLogsNoSlotEventsAndTheRewardReachesTheCaller) {
  Facade f;
  ASSERT_TRUE(f.LoadBoth());
  engine::Debug::ClearLines();
  Click(f);
  EXPECT_TRUE(f.log.entries.empty());
  f.stepper.StepFor(1.0);
  EXPECT_EQ(f.log.Names(), (admob_test::Lines{"success", "reward"}));
  EXPECT_EQ(Logged(), (Events{"Game_RVD_Online_Click", "Game_RVD_Online_Unq_Click",
                              "rewarded_click", "rewarded_available", "online_rewarded_click"}));
}

// With the main slot on an unknown network the fallback shows, with its key and suffixes.
TEST(RewardedShow, TheFallbackSlotLogsItsKeyAndSuffixes) {
  Facade f;
  ASSERT_TRUE(f.LoadBoth());
  f.facade->RVD_Type.Main_Ad = ads_test::kNoNetwork;
  engine::Debug::ClearLines();
  Click(f);
  f.stepper.StepFor(1.0);
  const Events events = Logged();
  EXPECT_EQ(Events(events.begin() + 5, events.end()),
            (Events{"fallback_rewarded", "fallback_rewarded_showed", "fallback_rewarded_close"}));
  EXPECT_EQ(f.log.Names(), (admob_test::Lines{"success", "reward"}));
  EXPECT_EQ(admob_test::CountLine("Logging Firebase event fallback_rewarded"), 1)
      << "the slot key of a rewarded show names no sender";
}

// A failed main view runs the caller's failure and retries once on the fallback slot, whose
// unit (the same one) is no longer ready.
TEST(RewardedShow, AFailedMainViewRetriesOnceOnTheFallback) {
  Facade f;
  AdsNetwork::QueueShow("rewarded-0", ShowScript::FailToShow(AdError::NotReady()));
  ASSERT_TRUE(f.LoadBoth());
  engine::Debug::ClearLines();
  Click(f);
  f.stepper.StepFor(1.0);
  EXPECT_EQ(f.log.Names(), admob_test::Lines{"fail"});
  const Events events = Logged();
  EXPECT_EQ(Count(events, "viewfail_fallback_rewarded"), 1);
  EXPECT_EQ(Shows("Rewarded"), 1) << "the toolkit refuses the retry of an unready unit";
}

}  // namespace
