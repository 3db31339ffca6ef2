/*
 * Drives ad buttons through the toolkit and a simulated ads network, checking when they load, what
 * a click does and which events come out in which order. A helper builds each button inside an
 * inactive UI widget, so its settings are in place when it wakes. Tests then step frames, tap or
 * call the button directly, and read the results from a recorder that logs button events and
 * facade events in one sequence. Requests to the network are counted separately, and clearing the
 * recorder does not reset that count.
 */
#include "game/AdMob/AdButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/input/InputSimulator.h"
#include "engine/testing/LogLines.h"
#include "engine/ui/Button.h"
#include "game/AdMob/InterstitialAdButton.h"
#include "game/AdMob/LoadingTypes.h"
#include "game/AdMob/RewardedAdButton.h"
#include "game/AdMob/RewardedInterstitialAdButton.h"
#include "sdk/ads/AdsNetwork.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/game/AdMob/AdMobTestSupport.h"

namespace CorvaneAssets::AdMob {
// Indexed by the enum's numeric value, so the names must stay in the enum's order, and a new
// loading type needs an entry here. GoogleTest finds the function by argument-dependent lookup,
// which is why it sits in the namespace of the type. The same names become the suffixes of the
// loading tests.
void PrintTo(LoadingTypes type, std::ostream* os) {
  static const char* const names[] = {"Custom", "Awake", "Enable", "Instant"};
  *os << names[static_cast<int>(type)];
}
}  // namespace CorvaneAssets::AdMob

namespace {

using namespace admob_test;
using CorvaneAssets::AdMob::AdButton;
using CorvaneAssets::AdMob::InterstitialAdButton;
using CorvaneAssets::AdMob::LoadingTypes;
using CorvaneAssets::AdMob::RewardedAdButton;
using CorvaneAssets::AdMob::RewardedInterstitialAdButton;
using sdk::ads::AdsNetwork;

// A UI button on a canvas, with the ad button configured before it wakes, as a scene has it.
template <class B>
B& MakeAdButton(LoadingTypes type, int32_t adIndex, bool reload = false) {
  auto& canvas = uitest::MakeCanvas("Canvas");
  // The widget covers x from 390 to 690 and y from 900 to 1020, so a tap at (540, 960) hits its
  // centre.
  auto& object = uitest::MakeWidget("AdButton", canvas, {540.0f, 960.0f}, {300.0f, 120.0f});
  // The object stays inactive until the three fields are written. A button of type Awake loads
  // when it wakes, and would otherwise do so before it had its index.
  object.SetActive(false);
  object.AddComponent<engine::Button>();
  auto& button = object.AddComponent<B>();
  button._loadingType = type;
  button._adIndex = adIndex;
  button._reload = reload;
  object.SetActive(true);
  return button;
}

// Every event of the button, as "button.<event>".
void WatchButton(Recorder& log, AdButton& button) {
  // The "button." prefix tells these entries from those of the facade in the same log. The reward
  // event is not hooked up here; the rewarded click test adds it itself.
  button._onAdRequested.AddListener(log.Callback("button.requested"));
  button._onLoadSuccess.AddListener(log.Callback("button.loaded"));
  button._onLoadFail.AddListener(log.Callback("button.loadFail"));
  button._onAdOpen.AddListener(log.Callback("button.open"));
  button._onAdClose.AddListener(log.Callback("button.close"));
  button._onViewSuccess.AddListener(log.Callback("button.viewSuccess"));
  button._onViewFail.AddListener(log.Callback("button.viewFail"));
}

// Counts over the whole test so far, so expectations are running totals. Each comparison adds 0 or
// 1.
size_t RequestsOf(const std::string& unit) {
  size_t count = 0;
  for (const auto& id : RequestedUnits()) count += id == unit;
  return count;
}

// Running totals after each stage, not the loads per stage: Enable reads 1, 2, 3 because each
// stage adds one.
struct LoadingCase {
  LoadingTypes type;
  size_t afterCreation;
  size_t afterReEnabling;
  size_t afterLoadAd;
};

void PrintTo(const LoadingCase& c, std::ostream* os) {
  CorvaneAssets::AdMob::PrintTo(c.type, os);
}

class ButtonLoading : public ::testing::TestWithParam<LoadingCase> {};

// Loads never answered keep the unit unready, so every load the button makes is a request.
TEST_P(ButtonLoading, LoadsWhenItsLoadingTypeSays) {
  OnlineToolkit toolkit;
  ASSERT_TRUE(toolkit.initialized);
  // Four unanswered loads are enough for the longest case, as Enable makes three.
  for (int i = 0; i < 4; ++i) AdsNetwork::QueueNoAnswer("rewarded-0");
  auto& button = MakeAdButton<RewardedAdButton>(GetParam().type, 0);
  toolkit.stepper.Step();
  EXPECT_EQ(RequestsOf("rewarded-0"), GetParam().afterCreation);

  // Switching off and on enables the button again but does not wake it again: the Enable row goes
  // from 1 to 2, while the Awake row stays at 1.
  button.gameObject().SetActive(false);
  button.gameObject().SetActive(true);
  toolkit.stepper.Step();
  EXPECT_EQ(RequestsOf("rewarded-0"), GetParam().afterReEnabling);

  button.LoadAd();
  toolkit.stepper.Step();
  EXPECT_EQ(RequestsOf("rewarded-0"), GetParam().afterLoadAd) << "scene wiring always loads";
}

INSTANTIATE_TEST_SUITE_P(EachType, ButtonLoading,
                         ::testing::Values(LoadingCase{LoadingTypes::Custom, 0, 0, 1},
                                           LoadingCase{LoadingTypes::Awake, 1, 1, 2},
                                           LoadingCase{LoadingTypes::Enable, 1, 2, 3},
                                           LoadingCase{LoadingTypes::Instant, 0, 0, 1}),
                         [](const auto& info) {
                           std::ostringstream name;
                           CorvaneAssets::AdMob::PrintTo(info.param.type, &name);
                           return name.str();
                         });

TEST(AdButtonInteractable, FollowsCanShowAdEveryFrameWhetherOrNotAnAdIsLoaded) {
  engine::testing::Stepper stepper;
  // Built without going online, so the load the button makes on waking happens offline and has to
  // be made good later.
  Toolkit kit = Toolkit::Build();
  auto& button = MakeAdButton<RewardedAdButton>(LoadingTypes::Awake, 0);
  auto* ui = button.GetComponent<engine::Button>();
  stepper.Step();
  EXPECT_FALSE(ui->interactable()) << "offline and not initialised";

  SetOnline(true);
  ASSERT_TRUE(stepper.StepUntil([&] { return kit.manager->CanShowAd(); }, 5.0));
  // One more frame, because the button may have done its update for this frame before the manager
  // became ready.
  stepper.Step();
  EXPECT_TRUE(ui->interactable());
  ASSERT_TRUE(stepper.StepUntil([&] { return kit.manager->IsRewardedAvailable(0); }, 5.0))
      << "the load made offline was replayed";

  SetOnline(false);
  stepper.Step();
  EXPECT_FALSE(ui->interactable()) << "a loaded ad does not make it clickable offline";
  // A tap on a button that cannot be pressed sends no click.
  Recorder log;
  // Watching starts only now, after the load has reported, so an entry in the log could come only
  // from what follows.
  log.Watch(kit.manager->RewardedAdEvents(), "event");
  engine::InputSimulator::Tap(0, {540.0f, 960.0f});
  stepper.Step(3);
  EXPECT_TRUE(log.entries.empty());

  SetOnline(true);
  stepper.Step();
  EXPECT_TRUE(ui->interactable());
  engine::InputSimulator::Tap(0, {540.0f, 960.0f});
  stepper.Step(3);
  EXPECT_EQ(log.Names().front(), "event.OnAdCalled") << "the tap reached the facade";
}

class AdButtonClick : public ::testing::Test {
 protected:
  // An ASSERT macro returns from the function it is in, which a constructor does not allow, so
  // this one only records the failure.
  AdButtonClick() { EXPECT_TRUE(toolkit.initialized); }
  AdManager& manager() { return *toolkit.kit.manager; }
  void Step(int frames = 1) { toolkit.stepper.Step(frames); }
  // Goes through the simulated input and the UI button, unlike a direct DisplayAd call. The two
  // frames let the click arrive before the caller checks anything.
  void Tap() {
    engine::InputSimulator::Tap(0, {540.0f, 960.0f});
    Step(2);
  }

  OnlineToolkit toolkit;
  Recorder log;
};

// The button's event comes first, the format's second, in the same executor update.
TEST_F(AdButtonClick, ARewardedClickShowsTheReadyAdAndRaisesEveryResultOnTheButton) {
  auto& button = MakeAdButton<RewardedAdButton>(LoadingTypes::Awake, 0);
  WatchButton(log, button);
  button._onRewardGranted.AddListener(log.Callback("button.reward"));
  log.Watch(manager().RewardedAdEvents(), "event");
  ASSERT_TRUE(toolkit.stepper.StepUntil([&] { return manager().IsRewardedAvailable(0); }, 2.0));
  Step(2);  // the results reach the callers in the executor's next update
  EXPECT_EQ(log.Names(), (Lines{"button.requested", "event.OnAdRequested", "button.loaded",
                                "event.OnAdLoadSuccess"}));
  // Drops the load events, so that the first entry afterwards belongs to the click.
  log.Clear();

  Tap();
  Step(10);
  const Lines names = log.Names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "event.OnAdCalled");
  // Each button event must have an entry of the format directly behind it. The check that another
  // entry exists comes first, since own + 1 is read next.
  for (const char* name : {"open", "viewSuccess", "reward", "close"}) {
    const auto own = std::find(names.begin(), names.end(), std::string("button.") + name);
    ASSERT_NE(own, names.end()) << name;
    ASSERT_NE(own + 1, names.end());
    EXPECT_TRUE((own + 1)->starts_with("event.")) << name << " is followed by its format event";
  }
  // The single request is the one made on waking.
  EXPECT_EQ(RequestsOf("rewarded-0"), 1u) << "_reload off: nothing loads after the close";
}

TEST_F(AdButtonClick, AClickWithoutAReadyAdGetsTheFacadesNotAvailableHandlingOnly) {
  int notAvailable = 0;
  manager()._onAdNotAvailable.AddListener([&] { ++notAvailable; });
  auto& rewarded = MakeAdButton<RewardedAdButton>(LoadingTypes::Custom, 0);
  WatchButton(log, rewarded);
  log.Watch(manager().RewardedAdEvents(), "rewarded");
  // Custom loads nothing by itself, so no ad is ready for either click, and the log holds no
  // "button." entry even though both buttons are watched.
  rewarded.DisplayAd();
  auto& interstitial = MakeAdButton<InterstitialAdButton>(LoadingTypes::Custom, 0);
  WatchButton(log, interstitial);
  log.Watch(manager().InterstitialAdEvents(), "interstitial");
  interstitial.DisplayAd();
  Step(5);
  EXPECT_EQ(log.Names(), (Lines{"rewarded.OnAdCalled", "interstitial.OnAdCalled"}));
  // Two clicks but one event: the formats do not share their handling, and the interstitial one
  // leaves a warning.
  EXPECT_EQ(notAvailable, 1);
  EXPECT_EQ(engine::testing::WarningCount("Admob - Interstitial Ad Not Ready"), 1);
}

// Each kind reaches its own format through the facade.
struct KindCase {
  // The maker hands back the common AdButton type, so one test body serves the three kinds. The
  // last field is a pointer to a member function, which picks the facade's event set for the
  // format.
  const char* name;
  std::function<AdButton&(LoadingTypes, int32_t, bool)> make;
  const char* unit;
  AdManager::AdEvents& (AdManager::*events)();
};

void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class AdButtonKinds : public ::testing::TestWithParam<KindCase> {};

TEST_P(AdButtonKinds, LoadShowAndReloadGoThroughTheFacadeToTheirFormat) {
  OnlineToolkit toolkit;
  ASSERT_TRUE(toolkit.initialized);
  AdManager& manager = *toolkit.kit.manager;
  Recorder log;
  log.Watch((manager.*GetParam().events)(), "event");
  AdButton& button = GetParam().make(LoadingTypes::Custom, 0, true);
  WatchButton(log, button);
  button.LoadAd();
  toolkit.stepper.Step(3);
  // This request comes from LoadAd alone, as a Custom button makes none when it wakes.
  EXPECT_EQ(RequestsOf(GetParam().unit), 1u);
  log.Clear();

  button.DisplayAd();
  toolkit.stepper.Step(10);
  const Lines names = log.Names();
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names.front(), "event.OnAdCalled");
  EXPECT_NE(std::find(names.begin(), names.end(), "button.open"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "button.close"), names.end());
  // The total is 2: the first from LoadAd, the second after the close because the button was made
  // with reload on.
  EXPECT_EQ(RequestsOf(GetParam().unit), 2u) << "_reload: a new ad once this one closed";
}

// The explicit AdButton& return type matters: a deduced one would drop the reference and return by
// value.
INSTANTIATE_TEST_SUITE_P(
    EachKind, AdButtonKinds,
    ::testing::Values(KindCase{"Interstitial",
                               [](LoadingTypes t, int32_t i, bool r) -> AdButton& {
                                 return MakeAdButton<InterstitialAdButton>(t, i, r);
                               },
                               "inter-0", &AdManager::InterstitialAdEvents},
                      KindCase{"Rewarded",
                               [](LoadingTypes t, int32_t i, bool r) -> AdButton& {
                                 return MakeAdButton<RewardedAdButton>(t, i, r);
                               },
                               "rewarded-0", &AdManager::RewardedAdEvents},
                      KindCase{"RewardedInterstitial",
                               [](LoadingTypes t, int32_t i, bool r) -> AdButton& {
                                 return MakeAdButton<RewardedInterstitialAdButton>(t, i, r);
                               },
                               "rinter-0", &AdManager::RewardedInterstitialAdEvents}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdButtonClick, AnInstantClickLoadsTheUnitThenShowsItAndTheToolkitWaitsMeanwhile) {
  Lines editor;
  manager()._onInstantAdLoading.AddListener([&] { editor.push_back("loading"); });
  manager()._onInstantAdFinished.AddListener([&] { editor.push_back("finished"); });
  auto& button = MakeAdButton<RewardedInterstitialAdButton>(LoadingTypes::Instant, 1, false);
  WatchButton(log, button);
  Step(3);
  EXPECT_TRUE(RequestedUnits().empty()) << "no preload";

  Tap();
  // Right after the click the wait has begun but not ended; "finished" is expected only after the
  // further frames.
  EXPECT_EQ(editor, (Lines{"loading"}));
  Step(10);
  EXPECT_EQ(RequestedUnits(), (Lines{"rinter-1"}));
  const Lines names = log.Names();
  // Guards the fixed indexes below, and with at least four entries the last one cannot be the open
  // event at index 2.
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names[0], "button.requested");
  EXPECT_EQ(names[1], "button.loaded");
  EXPECT_EQ(names[2], "button.open");
  EXPECT_EQ(names.back(), "button.close");
  EXPECT_EQ(editor, (Lines{"loading", "finished"}));
  EXPECT_EQ(RequestsOf("rinter-1"), 1u) << "_reload plays no part in an instant show";
}

TEST_F(AdButtonClick, AnInstantButtonWithTheAutomaticIndexWarnsAndDoesNothing) {
  Lines editor;
  manager()._onInstantAdLoading.AddListener([&] { editor.push_back("loading"); });
  log.Watch(manager().RewardedAdEvents(), "event");
  // With -1 the button names no unit of its own, and an instant show has to know which unit to
  // load.
  auto& button = MakeAdButton<RewardedAdButton>(LoadingTypes::Instant, -1);
  Tap();
  Step(5);
  EXPECT_EQ(engine::testing::WarningCount("an instant ad needs an ad index of 0 or more"), 1);
  EXPECT_TRUE(log.entries.empty()) << "not even OnAdCalled";
  EXPECT_TRUE(editor.empty()) << "no wait panel that nothing would take down";
  EXPECT_TRUE(RequestedUnits().empty());

  button.SetIndex(2);
  // Called directly, without a tap. The request for unit 2 shows that the earlier refusal left the
  // button usable.
  button.DisplayAd();
  Step(3);
  EXPECT_EQ(RequestedUnits(), (Lines{"rewarded-2"})) << "the new index counts at the next click";
}

TEST_F(AdButtonClick, TheAutomaticIndexShowsTheUnitTheRotationChoseLast) {
  auto& button = MakeAdButton<RewardedAdButton>(LoadingTypes::Custom, -1);
  WatchButton(log, button);
  // The load goes through the manager, not the button, and makes 2 the last index. The button,
  // left at -1, must pick that up when it shows.
  manager().LoadRewardedAd(2);
  Step(3);
  ASSERT_EQ(manager().LastRewardedAdIndex(), 2);
  // Removes the load's entries, so the final check on the log speaks for the show alone.
  log.Clear();
  button.DisplayAd();
  Step(10);
  EXPECT_EQ(CountLine("Admob - Showing Rewarded ad at index : 2 with ID : rewarded-2"), 1);
  EXPECT_FALSE(log.entries.empty());
}

TEST(AdButtonWithoutManager, WarnsInsteadOfLoadingOrShowing) {
  engine::testing::Stepper stepper;
  auto& button = MakeAdButton<InterstitialAdButton>(LoadingTypes::Awake, 0);
  button.DisplayAd();
  stepper.Step(2);
  // One warning comes from the load on waking, the other from the DisplayAd call.
  EXPECT_EQ(engine::testing::WarningCount("InterstitialAdButton: no AdManager"), 2);
  EXPECT_FALSE(button.GetComponent<engine::Button>()->interactable());
}

}  // namespace
