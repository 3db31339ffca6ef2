/*
 * Scripts the consent service and the ads SDK, then follows start-up from the first connection
 * through consent to the SDK's initialisation and the list of delayed actions after it. Answers
 * are set up before the kit is built, and some are held so a test decides when, or on which
 * thread, they arrive. The order under test is strict: the SDK starts after consent has concluded,
 * whether it ended well or in an error, and a consent step without an answer blocks it for good.
 * The parameterised cases compare console lines; the others look at time scale, threads and
 * timing.
 */
#include "game/AdMob/AdMobInitialization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/LogLines.h"
#include "engine/time/Time.h"
#include "sdk/ads/ConsentBackend.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"
#include "tests/game/AdMob/AdMobTestSupport.h"

namespace {

using namespace admob_test;
using sdk::ads::ConsentBackend;
using sdk::ads::ConsentStatus;
using sdk::ads::FormError;

// Every line the consent step and the SDK start may write, in the order they can come.
const Lines kFlowLines = {"Updating GDPR Consent Information...",
                          "GDPR Consent Status : Unknown",
                          "GDPR Consent Status : Obtained",
                          "Checking Consent Form Availability...",
                          "Consent Form Not Available",
                          "Consent Form Available! Loading Consent Form...",
                          "Consent Form Loaded Successfully! Showing Consent Form...",
                          "Consent Gathered Successfully!",
                          "Initializing Admob...",
                          "AdMob Initialized Successfully!"};

// Reduces the console to the lines of the start-up flow, in the order they were written and with
// repeats kept, so a step that ran twice makes the comparison fail. Matching is exact, and other
// lines are dropped silently.
Lines FlowLines() {
  Lines out;
  for (const auto& line : ConsoleLines()) {
    for (const auto& known : kFlowLines)
      if (line == known) out.push_back(line);
    // These are the error texts the cases below produce; a new case with another text has to be
    // added here or its line never reaches the comparison.
    if (line == "Consent error 2: Network error." || line == "broken form" ||
        line == "closed by the system")
      out.push_back(line);
  }
  return out;
}

// One road through the consent step: what the service answers, how the player closes the form, and
// the console lines that must result.
struct ConsentCase {
  const char* name;
  // Runs before the kit is built, so the answers are in place when the update is requested.
  std::function<void()> script;
  // The player's answer while the form is up; none when no form should show.
  std::function<void()> dismiss;
  Lines lines;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ConsentCase& c, std::ostream* os) {
  *os << c.name;
}

class ConsentRoads : public ::testing::TestWithParam<ConsentCase> {};

// Each road must end in one consent update and one SDK start. Where a form is expected, consent
// stays unconcluded until the dismissal; elsewhere a form on screen is itself a failure.
TEST_P(ConsentRoads, ConcludeOnceAndTheSdkStartsAfter) {
  const ConsentCase& c = GetParam();
  engine::testing::Stepper stepper;
  c.script();
  Toolkit kit = Toolkit::Build();
  SetOnline(true);
  stepper.Step(5);
  if (c.dismiss) {
    ASSERT_TRUE(ConsentBackend::FormShowing());
    EXPECT_FALSE(kit.consent->_gdprConcluded()) << "the form waits for the player";
    c.dismiss();
  } else {
    EXPECT_FALSE(ConsentBackend::FormShowing());
  }
  ASSERT_TRUE(stepper.StepUntil([&] { return kit.manager->CanShowAd(); }, 2.0));
  // Thirty further frames give a second update or a second start the time to show up in the counts
  // below.
  stepper.Step(30);
  EXPECT_TRUE(kit.consent->_gdprConcluded());
  EXPECT_EQ(FlowLines(), c.lines);
  EXPECT_EQ(sdk::Journal::Count("ads", "Initialize"), 1u);
  EXPECT_EQ(sdk::Journal::Count("consent", "Update"), 1u);
  // Holds for roads without a form too: none of them may leave game time stopped or slowed.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(sdk::Journal::Contains("under age of consent: false"));
}

// The status line prints the status stored before the update's answer. Cases that get Required
// from the update therefore still print Unknown, and just the case with a stored Obtained prints
// that.
const Lines kUpdate = {"Updating GDPR Consent Information...", "GDPR Consent Status : Unknown"};
const Lines kStart = {"Initializing Admob...", "AdMob Initialized Successfully!"};

// Flattens the parts in order into one list, so each case spells out just the middle of its flow.
Lines Join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// Left at that, the service has a form that loads and shows; cases that need another outcome
// change the form's answer afterwards.
void Required() {
  ConsentBackend::SetStatusAfterUpdate(ConsentStatus::Required);
}

// Each list ends with kStart, the error cases included: a failed update, a missing form or a
// broken one ends the consent step but does not keep the SDK from starting. The last argument
// turns the names into test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    EveryStatusAndError, ConsentRoads,
    ::testing::Values(
        ConsentCase{"NotRequired", [] {}, nullptr, Join({kUpdate, kStart})},
        ConsentCase{
            "ObtainedInAnEarlierRun",
            [] {
              // Both statuses are set: the stored one decides the printed line, the other is what
              // the update reports.
              ConsentBackend::SetStoredStatus(ConsentStatus::Obtained);
              ConsentBackend::SetStatusAfterUpdate(ConsentStatus::Obtained);
            },
            nullptr,
            Join({{"Updating GDPR Consent Information...", "GDPR Consent Status : Obtained"},
                  kStart})},
        ConsentCase{"StillUnknown",
                    [] { ConsentBackend::SetStatusAfterUpdate(ConsentStatus::Unknown); }, nullptr,
                    Join({kUpdate, kStart})},
        ConsentCase{"UpdateFails", [] { ConsentBackend::Update().Push(FormError::NetworkError()); },
                    nullptr, Join({kUpdate, {"Consent error 2: Network error."}, kStart})},
        ConsentCase{"RequiredWithoutAForm",
                    [] {
                      Required();
                      ConsentBackend::SetFormAvailable(false);
                    },
                    nullptr,
                    Join({kUpdate,
                          {"Checking Consent Form Availability...", "Consent Form Not Available"},
                          kStart})},
        ConsentCase{
            "FormFailsToLoad",
            [] {
              // The form is reported as available and fails on loading, one stage later than in
              // the case above.
              Required();
              ConsentBackend::FormLoad().Push(FormError{FormError::kInternalError, "broken form"});
            },
            nullptr,
            Join({kUpdate,
                  {"Checking Consent Form Availability...",
                   "Consent Form Available! Loading Consent Form...", "broken form"},
                  kStart})},
        ConsentCase{"FormDismissedWithConsent", Required, [] { ConsentBackend::DismissForm(); },
                    Join({kUpdate,
                          {"Checking Consent Form Availability...",
                           "Consent Form Available! Loading Consent Form...",
                           "Consent Form Loaded Successfully! Showing Consent Form...",
                           "Consent Gathered Successfully!"},
                          kStart})},
        ConsentCase{"FormDismissedWithAnError", Required,
                    [] {
                      // The error text takes the place of the "Consent Gathered Successfully!"
                      // line, and the step still concludes.
                      ConsentBackend::DismissFormWithError(
                          {FormError::kInternalError, "closed by the system"});
                    },
                    Join({kUpdate,
                          {"Checking Consent Form Availability...",
                           "Consent Form Available! Loading Consent Form...",
                           "Consent Form Loaded Successfully! Showing Consent Form...",
                           "closed by the system"},
                          kStart})}),
    [](const ::testing::TestParamInfo<ConsentCase>& info) { return info.param.name; });

TEST(Consent, TheFormHoldsGameTimeAtZeroAndPutsTheScaleBackToExactlyOne) {
  engine::testing::Stepper stepper(0.1);
  Required();
  Toolkit kit = Toolkit::Build();
  // A scale other than 1 is set first, so that restoring the earlier value and resetting to 1 give
  // different results.
  engine::Time::SetTimeScale(0.5f);
  SetOnline(true);
  ASSERT_TRUE(stepper.StepUntil([] { return ConsentBackend::FormShowing(); }, 2.0));
  // The hold is applied through a later executor update, so the scale is read after two more
  // frames.
  stepper.Step(2);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  const float heldAt = engine::Time::time();
  const float realAt = engine::Time::unscaledTime();
  // At scale 0 the game clock must not move while the unscaled clock does. About 50 frames of 0.1
  // s pass, and the check below asks for more than 4 of those 5 seconds.
  stepper.StepFor(5.0);
  EXPECT_FLOAT_EQ(engine::Time::time(), heldAt) << "game time stands still behind the form";
  EXPECT_GT(engine::Time::unscaledTime(), realAt + 4.0f);
  EXPECT_FALSE(sdk::ads::MobileAds::initialized());

  ConsentBackend::DismissForm();
  stepper.Step(3);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "1, not the 0.5 set before the form";
  // Time moves again only in frames that begin with the restored scale, hence the extra steps
  // before the comparison.
  stepper.Step(2);
  EXPECT_GT(engine::Time::time(), heldAt);
  EXPECT_TRUE(stepper.StepUntil([&] { return kit.manager->CanShowAd(); }, 1.0));
}

TEST(Consent, AFormDismissedBeforeTheHoldArrivesStillEndsAtOne) {
  engine::testing::Stepper stepper;
  Required();
  // Holding the load lets the test deliver it by a pump, with no frame between showing the form
  // and closing it.
  ConsentBackend::FormLoad().Push(std::nullopt, sdk::Timing::Held());
  Toolkit kit = Toolkit::Build();
  SetOnline(true);
  stepper.Step(5);
  // The form loads, shows and is closed between two frames: the hold and the release are both
  // waiting for the same executor update, in that order.
  sdk::Dispatcher::Pump();
  ASSERT_TRUE(ConsentBackend::FormShowing());
  // Held as well, so the next pump delivers the dismissal before the executor has applied the
  // hold.
  ConsentBackend::DismissForm(ConsentStatus::Obtained, sdk::Timing::Held());
  sdk::Dispatcher::Pump();
  // One update runs both actions: the scale goes to 0, then to 1. In the reverse order it would
  // stay at 0 with no form left to release it.
  stepper.Step();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  stepper.Step(3);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(kit.consent->_gdprConcluded());
}

// There is no timeout on the consent answer: after thirty seconds online the SDK is still not
// started, and the load made meanwhile is neither sent nor failed.
TEST(Consent, AConsentStepThatNeverAnswersNeverStartsTheSdk) {
  engine::testing::Stepper stepper;
  ConsentBackend::Update().PushNoAnswer();
  Toolkit kit = Toolkit::Build();
  SetOnline(true);
  kit.manager->LoadInterstitialAd(0);
  stepper.StepFor(30.0);
  EXPECT_FALSE(kit.consent->_gdprConcluded());
  EXPECT_EQ(sdk::Journal::Count("ads", "Initialize"), 0u);
  EXPECT_FALSE(kit.manager->CanShowAd());
  EXPECT_TRUE(RequestedUnits().empty()) << "the load waits in the queue";
}

TEST(Consent, TheConsentStepWaitsForTheFirstConnection) {
  engine::testing::Stepper stepper;
  Toolkit kit = Toolkit::Build();
  // Offline for three seconds, neither the request nor its console line may appear; the first step
  // after connecting must produce the line.
  stepper.StepFor(3.0);
  EXPECT_EQ(sdk::Journal::Count("consent", "Update"), 0u);
  EXPECT_EQ(CountLine("Updating GDPR Consent Information..."), 0);
  SetOnline(true);
  stepper.Step();
  EXPECT_EQ(CountLine("Updating GDPR Consent Information..."), 1);
}

// The manager becomes ready although Beta is not: an adapter's failure is reported as a warning
// and does not hold back the others.
TEST(Initialization, EveryAdapterIsReportedAndAFailedOneOnlyWarns) {
  engine::testing::Stepper stepper;
  sdk::ads::AdsNetwork::Initialization().Push(
      {{{"Alpha", sdk::ads::AdapterState::Ready, "", 1},
        {"Beta", sdk::ads::AdapterState::NotReady, "timeout", 2}}});
  Toolkit kit = Toolkit::Build();
  SetOnline(true);
  ASSERT_TRUE(stepper.StepUntil([&] { return kit.manager->CanShowAd(); }, 2.0));
  const Lines lines = ConsoleLines();
  // Gives a line's position in the console, or lines.size() when the text is absent, which is past
  // any real index.
  const auto at = [&](const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) - lines.begin();
  };
  EXPECT_LT(at("AdMob Initialized Successfully!"), at("Adapter : Alpha Initialized Successfully"));
  EXPECT_LT(at("Adapter : Alpha Initialized Successfully"),
            at("Adapter : Beta Failed to Initialize"));
  EXPECT_EQ(engine::testing::WarningCount("Adapter : Beta Failed to Initialize"), 1);
}

TEST(Initialization, TheCompletionMayComeOnAWorkerAndOnlyPostsToTheMainThread) {
  engine::testing::Stepper stepper;
  sdk::ads::AdsNetwork::Initialization().Push(sdk::ads::InitializationStatus::AllReady(),
                                              sdk::Timing::Held());
  Toolkit kit = Toolkit::Build();
  bool listRan = false;
  kit.consent->_onInitializedEvents.push_back({0.0f, {}});
  // Attached to the element already in the list, so it is the stored action that gets the
  // listener.
  kit.consent->_onInitializedEvents[0].Action.AddListener([&] { listRan = true; });
  SetOnline(true);
  stepper.Step(5);
  ASSERT_EQ(sdk::Journal::Count("ads", "Initialize"), 1u);
  // Delivers the completion on a worker thread. The flag must still be false afterwards, since the
  // actions may touch game objects and have to wait for a main-thread frame.
  sdk::Dispatcher::PumpOnWorker();
  EXPECT_FALSE(listRan) << "the list starts on the main thread";
  ASSERT_TRUE(stepper.StepUntil([&] { return listRan; }, 1.0));
  EXPECT_TRUE(kit.manager->CanShowAd());
}

// Each delay counts from the previous action, not from the start: delays of 1, 2 and 0 s run the
// actions at about 1 s, 3 s and one frame after that.
TEST(Initialization, TheListRunsInOrderWithItsDelaysAddingUp) {
  engine::testing::Stepper stepper(0.05);
  Toolkit kit = Toolkit::Build();
  std::vector<std::pair<std::string, float>> ran;
  float listStart = -1.0f;
  const auto add = [&](float delay, const std::string& name) {
    AdMobInitialization::OnInitializedEvent element;
    element.Delay = delay;
    // The name is captured by copy because the listener runs long after add has returned and its
    // argument is gone.
    element.Action.AddListener([&, name] { ran.emplace_back(name, engine::Time::time()); });
    kit.consent->_onInitializedEvents.push_back(element);
  };
  add(1.0f, "first");
  add(2.0f, "second");
  add(0.0f, "third");
  SetOnline(true);
  ASSERT_TRUE(stepper.StepUntil(
      [&] {
        // Stamps the first frame in which the SDK is seen as initialised; the negative start value
        // marks it as not yet set.
        if (listStart < 0 && sdk::ads::MobileAds::initialized()) listStart = engine::Time::time();
        return ran.size() == 3;
      },
      10.0));
  ASSERT_EQ(ran.size(), 3u);
  EXPECT_EQ(ran[0].first, "first");
  // The tolerance of 0.11 covers two frames of 0.05 s, as both the start and the action are
  // noticed on frame boundaries.
  EXPECT_NEAR(ran[0].second - listStart, 1.0f, 0.11f);
  EXPECT_NEAR(ran[1].second - listStart, 3.0f, 0.11f);
  EXPECT_NEAR(ran[2].second - ran[1].second, 0.05f, 0.001f) << "a zero delay costs one frame";
  stepper.StepFor(10.0);
  EXPECT_EQ(ran.size(), 3u) << "the list runs once";
}

// Uses the component alone, with no manager or connection set up: calling Init directly starts the
// consent step without waiting to be online.
TEST(Initialization, InitStoresTheCallbackAndBeginsTheConsentStep) {
  engine::testing::Stepper stepper;
  auto& object = engine::GameObject::Create("Consent");
  auto& consent = object.AddComponent<AdMobInitialization>();
  int calls = 0;
  consent.Init([&] { ++calls; });
  // Read before any step, so the consent step has to begin inside the Init call itself.
  EXPECT_EQ(CountLine("Updating GDPR Consent Information..."), 1);
  ASSERT_TRUE(stepper.StepUntil([&] { return calls == 1; }, 2.0));
  // Ten more frames check that the stored callback is not called again.
  stepper.Step(10);
  EXPECT_EQ(calls, 1);
}

}  // namespace
