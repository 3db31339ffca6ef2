#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/AppOpenAd.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/ads/RewardedAd.h"
#include "sdk/ads/RewardedInterstitialAd.h"
#include "sdk/ads/TestUnits.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/StandIns.h"

namespace sdk::ads {
namespace {

using Lines = std::vector<std::string>;

// Literal frame numbers in the tests rely on a fresh Stepper starting this count at 0.
int Frame() {
  return engine::Time::frameCount();
}

// Loads one ad of type T for the unit and steps until its completion has arrived.
template <class T>
std::shared_ptr<T> LoadNow(engine::testing::Stepper& stepper, const std::string& unit) {
  // The error is ignored here: a failed load leaves the pointer null, the stepping runs on to its
  // limit of 10.0 and the caller gets null.
  std::shared_ptr<T> loaded;
  T::Load(unit, {}, [&](std::shared_ptr<T> ad, std::optional<AdError>) { loaded = ad; });
  stepper.StepUntil([&] { return loaded != nullptr; }, 10.0);
  return loaded;
}

// Writes every event of a full-screen ad into `log`, with the frame it arrived in.
void Watch(FullScreenAd& ad, Lines& log) {
  // The listeners keep a reference to `log`, so it must outlive the last event of the ad.
  ad.onOpened.AddListener([&log] { log.push_back("opened@" + std::to_string(Frame())); });
  ad.onImpression.AddListener([&log] { log.push_back("impression@" + std::to_string(Frame())); });
  ad.onPaid.AddListener([&log](const AdValue& v) {
    log.push_back("paid " + v.ToString() + "@" + std::to_string(Frame()));
  });
  ad.onClosed.AddListener([&log] { log.push_back("closed@" + std::to_string(Frame())); });
  ad.onFailedToShow.AddListener([&log](const AdError& e) {
    log.push_back("failed " + std::to_string(e.code) + "@" + std::to_string(Frame()));
  });
}

// The reward comes through the callback given to Show, not through an event of the ad, so Watch
// cannot see it. Writing it into the same log shows where it falls among the events. The stream
// prints 3.5 as "3.5", where std::to_string would give "3.500000".
std::function<void(const Reward&)> RewardInto(Lines& log) {
  return [&log](const Reward& r) {
    std::ostringstream line;
    line << "reward " << r.type << " " << r.amount << "@" << Frame();
    log.push_back(line.str());
  };
}

class FullScreenAds : public ::testing::Test {
 protected:
  // With the switch on, a callback passes through the main-thread executor and arrives one frame
  // after the network's answer.
  void SetUp() override { MobileAds::SetRaiseAdEventsOnMainThread(true); }
  engine::testing::Stepper stepper;
};

TEST_F(FullScreenAds, AFailedThenAFilledLoadEachCompleteInALaterFrame) {
  // Outcomes queued for one unit are used up in order: the first load takes the error, the second
  // the fill.
  AdsNetwork::QueueError("inter-1", AdError::NoFill());
  AdsNetwork::QueueFill("inter-1", {"the response", "Source A"});
  struct Result {
    int frame;
    std::shared_ptr<InterstitialAd> ad;
    std::optional<AdError> error;
  };
  std::vector<Result> results;
  auto load = [&] {
    InterstitialAd::Load("inter-1", {},
                         [&](std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error) {
                           results.push_back({Frame(), ad, error});
                         });
  };

  load();
  EXPECT_TRUE(results.empty());
  stepper.Step(2);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].frame, 2) << "answered at the end of frame 1, delivered by the executor";
  EXPECT_EQ(results[0].ad, nullptr);
  ASSERT_TRUE(results[0].error);
  EXPECT_EQ(results[0].error->code, AdError::kNoFill);

  load();
  EXPECT_EQ(results.size(), 1u) << "never inside the load call";
  stepper.Step(2);
  ASSERT_EQ(results.size(), 2u);
  // The second load starts in frame 2, is answered in frame 3 and delivered in frame 4, the same
  // two frames as the first.
  EXPECT_EQ(results[1].frame, 4);
  std::shared_ptr<InterstitialAd> ad = results[1].ad;
  ASSERT_NE(ad, nullptr);
  EXPECT_FALSE(results[1].error);
  EXPECT_TRUE(ad->CanShow());
  stepper.Step(30);
  EXPECT_TRUE(ad->CanShow()) << "a loaded ad waits to be shown";
  EXPECT_EQ(ad->responseInfo()->ToString(), "the response");
  EXPECT_EQ(ad->responseInfo()->loadedAdapter()->adSourceName, "Source A");
  // Show uses the ad up within the call: CanShow is false before a single frame has passed.
  ad->Show();
  EXPECT_FALSE(ad->CanShow());
}

TEST_F(FullScreenAds, AShowRunsItsScriptInOrderAndTheRewardCarriesItsTypeAndAmount) {
  auto ad = LoadNow<RewardedAd>(stepper, "rewarded-1");
  ASSERT_NE(ad, nullptr);
  AdsNetwork::QueueShow("rewarded-1", ShowScript::Standard({2500, "EUR", PrecisionType::Precise},
                                                           Reward{"gems", 3.5}));
  Lines log;
  Watch(*ad, log);
  // Loading has already taken some frames, so the expected ones are counted from here. Shown in
  // frame 2, the ad opens, pays and rewards in frame 4 and closes in frame 5.
  const int shownAt = Frame();
  ad->Show(RewardInto(log));
  EXPECT_TRUE(log.empty());
  stepper.Step(4);
  const std::string opened = std::to_string(shownAt + 2);
  const std::string closed = std::to_string(shownAt + 3);
  EXPECT_EQ(log, (Lines{"opened@" + opened, "impression@" + opened,
                        "paid 2500 micros EUR (Precise)@" + opened, "reward gems 3.5@" + opened,
                        "closed@" + closed}));
  EXPECT_EQ(ad->PaidValues(), (std::vector<AdValue>{{2500, "EUR", PrecisionType::Precise}}));
}

TEST_F(FullScreenAds, AStepByStepShowWaitsForTheTestBetweenSteps) {
  auto ad = LoadNow<InterstitialAd>(stepper, "inter-2");
  // In a step-by-step script each Dispatcher::Pump lets one step go, and the frame stepped after
  // it delivers the event. Frames alone move nothing, as the five below show.
  AdsNetwork::QueueShow(
      "inter-2",
      ShowScript::Standard(AdsNetwork::TypicalValue(AdFormat::Interstitial)).StepByStep());
  Lines log;
  Watch(*ad, log);
  ad->Show();
  stepper.Step(5);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(AdsNetwork::OnScreen());

  Dispatcher::Pump();
  stepper.Step();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].starts_with("opened@"));
  ASSERT_TRUE(AdsNetwork::OnScreen());
  EXPECT_EQ(AdsNetwork::OnScreen()->adUnitId, "inter-2");
  EXPECT_TRUE(ad->onScreen());

  // Three more pumps release impression, paid and closed. With opened that makes four lines; no
  // reward was put into this script.
  for (int step = 0; step < 3; ++step) {
    Dispatcher::Pump();
    stepper.Step();
  }
  ASSERT_EQ(log.size(), 4u);
  EXPECT_TRUE(log[3].starts_with("closed@"));
  EXPECT_FALSE(AdsNetwork::OnScreen());
  EXPECT_FALSE(ad->onScreen());
}

// As on a phone, the app goes to the background when a full-screen ad comes up and returns
// when it closes; an ad that fails to show never sends it away.
TEST_F(FullScreenAds, AnAdOnScreenHasTheAppInTheBackground) {
  auto ad = LoadNow<InterstitialAd>(stepper, "inter-3");
  AdsNetwork::QueueShow(
      "inter-3",
      ShowScript::Standard(AdsNetwork::TypicalValue(AdFormat::Interstitial)).StepByStep());
  ad->Show();
  // A frame without a pump: the ad has been asked for but is not up, so the app is still in the
  // foreground.
  stepper.Step();
  EXPECT_FALSE(engine::Application::isPaused());
  Dispatcher::Pump();  // opened
  stepper.Step();
  EXPECT_TRUE(engine::Application::isPaused());
  // The app stays in the background through impression and paid, and closing, the last of these
  // three steps, brings it back.
  for (int step = 0; step < 3; ++step) {
    Dispatcher::Pump();
    stepper.Step();
  }
  EXPECT_FALSE(ad->onScreen());
  EXPECT_FALSE(engine::Application::isPaused());

  auto failing = LoadNow<InterstitialAd>(stepper, "inter-4");
  AdsNetwork::QueueShow("inter-4", ShowScript::FailToShow(AdError::NotReady()));
  failing->Show();
  stepper.Step(3);
  EXPECT_FALSE(engine::Application::isPaused());
  EXPECT_EQ(engine::Application::TakePauseRequest(), -1);
}

TEST_F(FullScreenAds, PaidEventsCarryMicrosCurrencyAndPrecisionForEveryFormat) {
  auto appOpen = LoadNow<AppOpenAd>(stepper, "open-1");
  auto inter = LoadNow<InterstitialAd>(stepper, "inter-3");
  auto rewarded = LoadNow<RewardedAd>(stepper, "rewarded-2");
  auto rewardedInter = LoadNow<RewardedInterstitialAd>(stepper, "rinter-1");
  // Only this unit gets a script of its own; the other three fall back to the typical value of
  // their format. The amount of 0 checks that a paid event worth nothing is still reported.
  AdsNetwork::QueueShow("inter-3", ShowScript::Standard({0, "JPY", PrecisionType::Unknown}));
  std::vector<AdValue> paid;
  for (FullScreenAd* ad : std::initializer_list<FullScreenAd*>{appOpen.get(), inter.get(),
                                                               rewarded.get(), rewardedInter.get()})
    ad->onPaid.AddListener([&](const AdValue& v) { paid.push_back(v); });
  // All four are shown in the same frame, so the order of `paid` is the order of the Show calls.
  appOpen->Show();
  inter->Show();
  rewarded->Show(nullptr);
  rewardedInter->Show(nullptr);
  stepper.Step(4);
  EXPECT_EQ(paid, (std::vector<AdValue>{AdsNetwork::TypicalValue(AdFormat::AppOpen),
                                        {0, "JPY", PrecisionType::Unknown},
                                        AdsNetwork::TypicalValue(AdFormat::Rewarded),
                                        AdsNetwork::TypicalValue(AdFormat::RewardedInterstitial)}));
  // The comparison above takes its expected values from TypicalValue itself, so it would also hold
  // if they were empty. These two lines pin down real content.
  EXPECT_EQ(paid[0].currencyCode, "USD");
  EXPECT_GT(paid[0].valueMicros, 0);
}

TEST_F(FullScreenAds, ShowingAnAdThatCannotShowFailsInALaterFrame) {
  auto ad = LoadNow<InterstitialAd>(stepper, "inter-4");
  AdsNetwork::QueueShow("inter-4",
                        ShowScript::FailToShow(AdError{AdError::kInternalError, "busy"}));
  Lines log;
  Watch(*ad, log);
  ad->Show();
  // This call comes before the first show's script has run. The ad counts as shown from the first
  // call on, so the second fails with a code of its own and leaves the queued script alone.
  ad->Show();
  EXPECT_TRUE(log.empty());
  stepper.Step(3);
  EXPECT_EQ(log.size(), 2u);
  // The first show runs its script; the second finds the ad already shown.
  EXPECT_TRUE(log[0].starts_with("failed " + std::to_string(AdError::kInternalError)));
  EXPECT_TRUE(log[1].starts_with("failed " + std::to_string(AdError::kAdAlreadyShown)));

  auto destroyed = LoadNow<RewardedAd>(stepper, "rewarded-3");
  Lines destroyedLog;
  Watch(*destroyed, destroyedLog);
  destroyed->Destroy();
  EXPECT_FALSE(destroyed->CanShow());
  // Showing a destroyed ad still reports back through onFailedToShow, and as not ready rather than
  // already shown, since it was never shown.
  destroyed->Show(nullptr);
  stepper.Step(3);
  EXPECT_EQ(destroyedLog.size(), 1u);
  EXPECT_TRUE(destroyedLog[0].starts_with("failed " + std::to_string(AdError::kAdNotReady)));
}

TEST_F(FullScreenAds, DestroyingAnAdOnScreenStopsItsEvents) {
  auto ad = LoadNow<InterstitialAd>(stepper, "inter-5");
  // A script built by hand: the ad opens and would close five frames later, which leaves time to
  // destroy it while it is up.
  AdsNetwork::QueueShow("inter-5",
                        {{ShowStep::Opened(), ShowStep::Closed(Timing::AfterFrames(5))}});
  Lines log;
  Watch(*ad, log);
  ad->Show();
  stepper.Step(3);
  ASSERT_EQ(log.size(), 1u);
  ad->Destroy();
  // Ten frames are more than the five the close was waiting for, so a close that survived Destroy
  // would show up in the log.
  stepper.Step(10);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(AdsNetwork::OnScreen());
}

TEST_F(FullScreenAds, ANoAnswerLoadNeverCompletes) {
  AdsNetwork::QueueNoAnswer("inter-6");
  bool answered = false;
  InterstitialAd::Load("inter-6", {}, [&](auto, auto) { answered = true; });
  stepper.Step(100);
  EXPECT_FALSE(answered);
  // The request was recorded, so the silence comes from the network and not from a load that was
  // never sent.
  EXPECT_EQ(AdsNetwork::Requests().size(), 1u);
}

TEST(AdEvents, WithoutTheMainThreadSwitchTheyComeAtTheStandInsFrameHookNotInTheCall) {
  for (bool onMain : {false, true}) {
    // A new Stepper for each pass restarts the frame count, which makes the two arrival frames
    // comparable.
    engine::testing::Stepper stepper;
    MobileAds::SetRaiseAdEventsOnMainThread(onMain);
    int arrived = -1;
    InterstitialAd::Load("unit", {}, [&](auto, auto) { arrived = Frame(); });
    EXPECT_EQ(arrived, -1);
    stepper.Step(3);
    // The network answers in frame 1. Without the switch the callback runs right there; with it,
    // the executor delivers in frame 2.
    EXPECT_EQ(arrived, onMain ? 2 : 1);
  }
}

TEST(AdsDefaultFace, AdsFillAfterTheDelayAndAShownAdClosesByItself) {
  // At 0.1 s a frame, the fill delay of 0.5 s ends in frame 5 and the executor delivers in frame
  // 6, within the seven frames stepped below.
  engine::testing::Stepper stepper(0.1);
  engine::Settings::LoadFromText(
      R"({"adsNetwork": {"fillDelaySeconds": 0.5, "fillRate": 0.0, "displaySeconds": 2}})", "test");
  StandIns::SetFace(Face::Default);
  MobileAds::SetRaiseAdEventsOnMainThread(true);
  std::optional<AdError> noFill;
  std::shared_ptr<RewardedAd> ad;
  int filledAt = -1;
  // Two loads under the same settings: the ordinary unit follows the fill rate, while the test
  // unit is filled in spite of it.
  RewardedAd::Load("configured-unit", {}, [&](auto, std::optional<AdError> e) { noFill = e; });
  RewardedAd::Load(TestUnits::kRewarded, {}, [&](std::shared_ptr<RewardedAd> loaded, auto) {
    ad = loaded;
    filledAt = Frame();
  });
  stepper.Step(7);
  ASSERT_TRUE(noFill) << "a fill rate of 0 fills nothing but test units";
  EXPECT_EQ(noFill->code, AdError::kNoFill);
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(filledAt, 6) << "filled at 0.5 s, delivered in the next frame";

  Lines log;
  Watch(*ad, log);
  ad->Show(RewardInto(log));
  // Three frames are 0.3 s, well short of the 2 s on display, so the ad must still be up.
  stepper.Step(3);
  EXPECT_TRUE(AdsNetwork::OnScreen());
  EXPECT_EQ(log.size(), 3u) << "opened, impression, paid";
  // Now 2.3 s have passed since Show. The reward comes only at the end of the display time, just
  // before the close.
  stepper.StepFor(2.0);
  EXPECT_FALSE(AdsNetwork::OnScreen());
  ASSERT_EQ(log.size(), 5u);
  EXPECT_TRUE(log[3].starts_with("reward coins 10@"));
  EXPECT_TRUE(log[4].starts_with("closed@"));
  // Settings are shared by the whole process, so the ones loaded here must not reach later tests.
  engine::Settings::Reset();
}

}  // namespace
}  // namespace sdk::ads
