#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/time/Time.h"
#include "sdk/ads/AdsNetwork.h"
#include "tests/game/Monetization/AdsManagerTestSupport.h"

namespace {

using admob_test::CountLine;
using ads_test::AD_TYPE;
using ads_test::AdsManager;
using ads_test::Facade;
using ads_test::kNoNetwork;
using sdk::ads::AdsNetwork;

constexpr const char* kCalled = "Appopen Called from Admob";
constexpr const char* kShown = "Admob - Showing App Open Ad";

// The facade online with a one-second overlay wait, and app-open units loaded by hand.
class Resume : public ::testing::Test {
 protected:
  ~Resume() override {
    AdsManager::app_state_change_check = false;
    engine::Time::SetTimeScale(1.0f);
  }

  bool LoadAppOpen(int index) {
    f.kit.manager->LoadAppOpenAd(index);
    return f.stepper.StepUntil([this, index] { return f.kit.manager->IsAppOpenAvailable(index); },
                               2.0);
  }

  // The player leaves the app and comes back; the resume reaches the game in the second frame.
  void LeaveAndReturn() {
    f.stepper.Pause();
    f.stepper.Step();
    f.stepper.Resume();
    f.stepper.Step();
  }

  Facade f{{Facade::AdsOn(), 1.0f, -1}};
};

// A ready ad: the overlay at once, the show 1 s of real time later, the overlay off 2 s after
// that; the app-open ad keeps the guard up while it is on screen.
TEST_F(Resume, AReadyAdShowsBehindTheOverlay) {
  ASSERT_TRUE(LoadAppOpen(0));
  engine::Debug::ClearLines();
  LeaveAndReturn();
  EXPECT_EQ(CountLine("Max AppOpen Available"), 1);
  EXPECT_TRUE(f.overlay->activeSelf());
  f.stepper.StepFor(0.9);
  EXPECT_EQ(CountLine(kShown), 0);
  f.stepper.StepFor(0.15);
  EXPECT_EQ(CountLine(kCalled), 1);
  EXPECT_EQ(CountLine(kShown), 1);
  EXPECT_TRUE(AdsManager::app_state_change_check) << "set when the ad goes up";
  f.stepper.StepFor(1.8);
  EXPECT_TRUE(f.overlay->activeSelf());
  f.stepper.StepFor(0.2);
  EXPECT_FALSE(f.overlay->activeSelf());
  f.stepper.StepFor(5.0);
  EXPECT_EQ(CountLine(kShown), 1);
  EXPECT_FALSE(AdsManager::app_state_change_check) << "down after the return from the ad";
}

struct SlotCase {
  const char* name;
  AD_TYPE main;
  AD_TYPE fallback;
  bool ready;
  const char* line;
  int shows;
};

void PrintTo(const SlotCase& c, std::ostream* os) {
  *os << c.name;
}

class ResumeSlots : public Resume, public ::testing::WithParamInterface<SlotCase> {};

// The main slot first; when it has no ready ad the fallback slot's ad is shown; with neither,
// only a warning and no overlay.
TEST_P(ResumeSlots, ShowTheFirstSlotWithAReadyAd) {
  const SlotCase& c = GetParam();
  f.facade->Appopen_Type = {c.main, c.fallback};
  if (c.ready) {
    ASSERT_TRUE(LoadAppOpen(0));
  }
  engine::Debug::ClearLines();
  LeaveAndReturn();
  EXPECT_EQ(CountLine(c.line), 1);
  EXPECT_EQ(f.overlay->activeSelf(), c.shows > 0);
  f.stepper.StepFor(6.0);
  EXPECT_EQ(CountLine(kShown), c.shows);
  EXPECT_FALSE(f.overlay->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResumeSlots,
    ::testing::Values(
        SlotCase{"MainReady", AD_TYPE::ADMOB, AD_TYPE::ADMOB, true, "Max AppOpen Available", 1},
        SlotCase{"OnlyTheFallback", kNoNetwork, AD_TYPE::ADMOB, true, "Admob AppOpen Available", 1},
        SlotCase{"NeitherSlotServes", kNoNetwork, kNoNetwork, true, "App Open Not Available", 0},
        SlotCase{"NothingLoaded", AD_TYPE::ADMOB, AD_TYPE::ADMOB, false, "App Open Not Available",
                 0}),
    [](const ::testing::TestParamInfo<SlotCase>& info) { return info.param.name; });

struct RetryCase {
  const char* name;
  AD_TYPE fallback;
  // An ad lands on unit 1 between the main show's report and the retry.
  bool fallbackFills;
  int called;
  int shows;
};

void PrintTo(const RetryCase& c, std::ostream* os) {
  *os << c.name;
}

class ResumeRetry : public Resume, public ::testing::WithParamInterface<RetryCase> {};

// The ad goes away during the overlay wait: the toolkit reports it not ready, and the fallback
// slot is tried once 0.1 s later; nothing more follows, whatever that try finds.
TEST_P(ResumeRetry, TriesTheFallbackOnceWhenTheAdIsGoneAtTheShow) {
  const RetryCase& c = GetParam();
  f.facade->Appopen_Type.Fallback_Ad = c.fallback;
  f.stepper.SetFrameTime(0.02);
  ASSERT_TRUE(LoadAppOpen(0));
  LeaveAndReturn();
  ASSERT_TRUE(f.overlay->activeSelf());
  f.kit.appOpen->DestroyAppOpenAd(0, true);
  engine::Debug::ClearLines();
  ASSERT_TRUE(f.stepper.StepUntil([] { return CountLine(kCalled) == 1; }, 1.5));
  const float reported = engine::Time::time();
  EXPECT_EQ(CountLine("Admob - App Open Ad Not Ready"), 1);
  if (c.fallbackFills) f.kit.manager->LoadAppOpenAd(1);
  ASSERT_TRUE(f.stepper.StepUntil([] { return CountLine(kCalled) == 2; }, 0.5) == (c.called == 2));
  if (c.called == 2) {
    EXPECT_NEAR(engine::Time::time() - reported, 0.1f, 0.03f);
  }
  f.stepper.StepFor(5.0);
  EXPECT_EQ(CountLine(kCalled), c.called);
  EXPECT_EQ(CountLine(kShown), c.shows);
  EXPECT_FALSE(f.facade->AppOpenAdNotAvailable_Coroutine.running());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResumeRetry,
    ::testing::Values(RetryCase{"FallbackReady", AD_TYPE::ADMOB, true, 2, 1},
                      RetryCase{"FallbackNotReady", AD_TYPE::ADMOB, false, 2, 0},
                      RetryCase{"FallbackElsewhere", kNoNetwork, true, 1, 0}),
    [](const ::testing::TestParamInfo<RetryCase>& info) { return info.param.name; });

// An app-open close brings the app back, and that return shows no second app-open ad though
// another one is ready; the next time the player leaves and returns, it is shown.
TEST_F(Resume, AnAppOpenCloseChainsNoSecondAppOpen) {
  ASSERT_TRUE(LoadAppOpen(1));
  ASSERT_TRUE(LoadAppOpen(0));
  engine::Debug::ClearLines();
  LeaveAndReturn();
  ASSERT_TRUE(f.stepper.StepUntil([] { return CountLine(kShown) == 1; }, 2.0));
  ASSERT_TRUE(f.stepper.StepUntil([] { return engine::Application::isPaused(); }, 1.0))
      << "the ad takes the app to the background";
  EXPECT_TRUE(AdsManager::app_state_change_check);
  ASSERT_TRUE(f.stepper.StepUntil([] { return !engine::Application::isPaused(); }, 5.0));
  f.stepper.StepFor(5.0);
  EXPECT_EQ(CountLine(kShown), 1);
  EXPECT_EQ(CountLine("Max AppOpen Available"), 1) << "the ad's own return asked for nothing";
  EXPECT_FALSE(AdsManager::app_state_change_check);
  ASSERT_TRUE(f.kit.manager->IsAppOpenAvailable(-1));

  LeaveAndReturn();
  EXPECT_TRUE(f.stepper.StepUntil([] { return CountLine(kShown) == 2; }, 2.0));
}

enum class FullScreen { Interstitial, Rewarded };

void PrintTo(FullScreen format, std::ostream* os) {
  *os << (format == FullScreen::Interstitial ? "Interstitial" : "Rewarded");
}

class GuardAfter : public Resume, public ::testing::WithParamInterface<FullScreen> {};

// The return from an interstitial or a rewarded ad of ours shows no app-open ad, though one is
// ready; the guard is down once the app is back.
TEST_P(GuardAfter, AFullScreenAdOfOursIsFollowedByNoAppOpen) {
  ASSERT_TRUE(LoadAppOpen(0));
  ASSERT_TRUE(f.LoadBoth());
  engine::Debug::ClearLines();
  if (GetParam() == FullScreen::Interstitial) {
    f.facade->ShowInterstitial(0, true, {}, f.log.Callback("close"));
  } else {
    f.facade->ShowRewarded(-1, true, {}, f.log.Callback("close"));
  }
  ASSERT_TRUE(f.stepper.StepUntil([] { return engine::Application::isPaused(); }, 3.0));
  EXPECT_TRUE(AdsManager::app_state_change_check);
  ASSERT_TRUE(f.stepper.StepUntil([&] { return !f.log.entries.empty(); }, 5.0));
  f.stepper.StepFor(5.0);
  EXPECT_FALSE(engine::Application::isPaused());
  EXPECT_EQ(CountLine(kCalled), 0);
  EXPECT_EQ(CountLine(kShown), 0);
  EXPECT_FALSE(AdsManager::app_state_change_check);
  EXPECT_TRUE(f.kit.manager->IsAppOpenAvailable(-1));
}

INSTANTIATE_TEST_SUITE_P(Formats, GuardAfter,
                         ::testing::Values(FullScreen::Interstitial, FullScreen::Rewarded),
                         [](const ::testing::TestParamInfo<FullScreen>& info) {
                           return info.param == FullScreen::Interstitial ? "Interstitial"
                                                                         : "Rewarded";
                         });

// Online with an app-open ad ready: the start-up wait shows it 1 s later, without the overlay,
// and completes once an interstitial is ready.
TEST_F(Resume, TheStartUpWaitShowsAReadyAppOpenAd) {
  ASSERT_TRUE(LoadAppOpen(0));
  f.kit.manager->LoadInterstitialAd(0);
  engine::Debug::ClearLines();
  const engine::RoutineHandle wait = f.facade->StartCoroutine(f.facade->WaitForAdLoading());
  f.stepper.StepFor(0.9);
  EXPECT_EQ(CountLine(kCalled), 0);
  f.stepper.StepFor(0.2);
  EXPECT_EQ(CountLine(kCalled), 1);
  EXPECT_EQ(CountLine(kShown), 1);
  EXPECT_FALSE(f.overlay->activeSelf());
  EXPECT_TRUE(wait.running());
  ASSERT_TRUE(f.stepper.StepUntil([&wait] { return !wait.running(); }, 2.0));
  EXPECT_TRUE(f.kit.manager->IsInterstitialAvailable(-1));
  EXPECT_FALSE(f.facade->timeFinished);
}

// Online with nothing ever ready, the wait gives up after 15 s of real time, also while game
// time is held at zero, shows nothing and completes.
TEST_F(Resume, TheStartUpWaitGivesUpAfterFifteenRealSeconds) {
  engine::Debug::ClearLines();
  engine::Time::SetTimeScale(0.0f);
  const engine::RoutineHandle wait = f.facade->StartCoroutine(f.facade->WaitForAdLoading());
  f.stepper.StepFor(14.9);
  EXPECT_FALSE(f.facade->timeFinished);
  f.stepper.StepFor(0.2);
  EXPECT_TRUE(f.facade->timeFinished);
  engine::Time::SetTimeScale(1.0f);
  f.stepper.StepFor(1.9);
  EXPECT_TRUE(wait.running()) << "two one-second waits of game time follow";
  f.stepper.StepFor(0.2);
  EXPECT_FALSE(wait.running());
  EXPECT_EQ(CountLine(kCalled), 0);

  // A second run in the same launch shows nothing either.
  ASSERT_TRUE(LoadAppOpen(0));
  const engine::RoutineHandle again = f.facade->StartCoroutine(f.facade->WaitForAdLoading());
  ASSERT_TRUE(f.stepper.StepUntil([&again] { return !again.running(); }, 3.0));
  EXPECT_EQ(CountLine(kCalled), 0);
}

}  // namespace
