/*
 * Drives the offline popup from its first frame through its watch and its retry button, with
 * connectivity switched by hand and time moved by a stepper. The fixture stands in for the scene:
 * a detector, an analytics manager, a locator and a level manager that stays inactive. A test
 * stores the mode and both level counters, sets the network state, then makes the popup and steps
 * once, because the first look happens in that frame. Results are read from the panels' active
 * flags, the watch's handle and the logged events.
 */
#include "game/Scripts/InternetCheck.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "tests/game/AdMob/AdMobTestSupport.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using CorvaneAssets::Networking::ConnectionDetector;
using gameplaytest::LoggedEvents;

// The popup beside a scene's locator, with a level manager that is never started: only its
// stored counters are read.
class InternetCheckTest : public ::testing::Test {
 protected:
  // The logged lines are cleared first, so LoggedEvents starts empty in each test. The level
  // manager's object is switched off before the component is added, which keeps the level flow
  // from starting while the locator can still hand the manager out.
  InternetCheckTest() {
    gameplaytest::ResetGameState();
    engine::GameObject::Create("Detector").AddComponent<ConnectionDetector>();
    admob_test::SetOnline(false);
    engine::GameObject::Create("Firebase").AddComponent<CorvaneAssets::Firebase::FirebaseManager>();
    auto& game = engine::GameObject::Create("GameManager");
    game.SetActive(false);
    engine::GameObject::Create("Refrence").AddComponent<Refrence>().GameManager =
        &game.AddComponent<GameManager>();
  }

  // Made hidden and then shown, so its first frame comes with the next step.
  InternetCheck& MakeCheck() {
    auto& object = engine::GameObject::Create("InternetCheck");
    object.SetActive(false);
    auto& check = object.AddComponent<InternetCheck>();
    // Walks the addresses of the two panel fields, so one body both names the child and stores it
    // back through the pointer. Both fields are filled before the object is shown, since its first
    // frame already uses them.
    for (auto* panel : {&check.popupPanel, &check.connectingPanel}) {
      auto& child = engine::GameObject::Create(panel == &check.popupPanel ? "Popup" : "Connecting",
                                               &object.transform());
      child.SetActive(false);
      *panel = &child;
    }
    object.SetActive(true);
    return check;
  }

  // Stores both counters whatever the mode, so a test can tell which of the two was read.
  static void SetLevels(bool challenge, int classic, int timer) {
    SaveStaticData::isTimeTrials = challenge;
    engine::PlayerPrefs::SetInt("ClassicLevel", classic);
    engine::PlayerPrefs::SetInt("TimerLevel", timer);
  }

  // At a tenth of a second per frame, StepFor(0.5) is about five frames, fine enough to stop on
  // either side of a one-second look.
  engine::testing::Stepper stepper{0.1};
};

// The level goes into the counter of the case's own mode. The event is the complete list expected
// from the first frame, not one among others.
struct StartCase {
  const char* name;
  bool challenge;
  int level;
  bool online;
  bool popup;
  const char* event;  // empty for none
};

// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const StartCase& c, std::ostream* os) {
  *os << c.name;
}

class PopupAtStart : public InternetCheckTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(PopupAtStart, ShowsOnlyOnTheLevelsThatAskForAConnectionWhileOffline) {
  const StartCase& c = GetParam();
  // The other mode's counter gets 9, a level with no popup case of its own. OfflineChallenge2
  // stores ClassicLevel 9 and TimerLevel 2, so reading the wrong counter would miss the popup.
  SetLevels(c.challenge, c.challenge ? 9 : c.level, c.challenge ? c.level : 9);
  admob_test::SetOnline(c.online);
  InternetCheck& check = MakeCheck();
  stepper.Step();
  EXPECT_EQ(check.popupPanel->activeSelf(), c.popup);
  EXPECT_EQ(check.internetCheckCoroutine.running(), c.popup) << "the watch runs with the popup";
  const std::vector<std::string> expected =
      *c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{};
  EXPECT_EQ(LoggedEvents(), expected);
}

// Offline, main levels 4 and 6 show the popup while their neighbours 3 and 5 do not. Challenge
// level 2 shows it too, but logs no visit event.
INSTANTIATE_TEST_SUITE_P(
    Levels, PopupAtStart,
    ::testing::Values(StartCase{"OnlineMain4", false, 4, true, false, ""},
                      StartCase{"OnlineChallenge2", true, 2, true, false, ""},
                      StartCase{"OfflineMain2", false, 2, false, false, ""},
                      StartCase{"OfflineMain3", false, 3, false, false, ""},
                      StartCase{"OfflineMain4", false, 4, false, true, "level_4_no_internet_visit"},
                      StartCase{"OfflineMain5", false, 5, false, false, ""},
                      StartCase{"OfflineMain6", false, 6, false, true, "level_6_no_internet_visit"},
                      StartCase{"OfflineChallenge1", true, 1, false, false, ""},
                      StartCase{"OfflineChallenge2", true, 2, false, true, ""},
                      StartCase{"OfflineChallenge3", true, 3, false, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The watch starts in the first step. Going online at 0.5 s changes nothing by 0.8 s, and the look
// at one second has happened by 1.2 s. The connecting panel opened by the button would stay for
// three seconds by itself, so its being hidden here is the watch's work.
TEST_F(InternetCheckTest, TheWatchLooksOnceASecondAndHidesBothPanelsWhenOnline) {
  SetLevels(false, 4, 1);
  InternetCheck& check = MakeCheck();
  stepper.Step();
  ASSERT_TRUE(check.popupPanel->activeSelf());
  check.Ok_Button();
  stepper.StepFor(0.5);
  admob_test::SetOnline(true);
  stepper.StepFor(0.3);
  EXPECT_TRUE(check.popupPanel->activeSelf()) << "not looked at since it went online";
  stepper.StepFor(0.4);
  EXPECT_FALSE(check.popupPanel->activeSelf());
  EXPECT_FALSE(check.connectingPanel->activeSelf());
  EXPECT_FALSE(check.internetCheckCoroutine) << "the watch ended and cleared its handle";
}

// Five seconds pass at time scale 0 without a look, although the network is back. Once the scale
// is 1 again, 1.2 s of game time is enough for the next one.
TEST_F(InternetCheckTest, TheWatchCountsGameTime) {
  SetLevels(false, 6, 1);
  InternetCheck& check = MakeCheck();
  stepper.Step();
  engine::Time::SetTimeScale(0.0f);
  stepper.Step();
  admob_test::SetOnline(true);
  stepper.StepFor(5.0);
  EXPECT_TRUE(check.popupPanel->activeSelf());
  engine::Time::SetTimeScale(1.0f);
  stepper.StepFor(1.2);
  EXPECT_FALSE(check.popupPanel->activeSelf());
}

// The retry names the main-mode level in either mode, and its panel counts real time.
TEST_F(InternetCheckTest, ARetryOfflineShowsTheConnectingPanelForThreeSecondsOfRealTime) {
  // Challenge mode with main level 7 and timer level 2: the retry event says 7, so it comes from
  // the main counter. It is also the sole event, as the popup logs no visit in this mode.
  SetLevels(true, 7, 2);
  InternetCheck& check = MakeCheck();
  stepper.Step();
  ASSERT_TRUE(check.popupPanel->activeSelf());
  engine::Time::SetTimeScale(0.0f);
  check.Ok_Button();
  EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"level_7_internet_retry_click"}));
  EXPECT_TRUE(engine::Debug::Contains("Internet still OFF, please enable WiFi/Data."));
  EXPECT_TRUE(check.connectingPanel->activeSelf());
  // 2.8 s falls short of the three seconds and 0.3 s more passes them. The scale is 0 throughout,
  // so a panel timed by game time would still be showing at the end.
  stepper.StepFor(2.8);
  EXPECT_TRUE(check.connectingPanel->activeSelf());
  stepper.StepFor(0.3);
  EXPECT_FALSE(check.connectingPanel->activeSelf());
  EXPECT_TRUE(check.popupPanel->activeSelf());
  EXPECT_TRUE(check.internetCheckCoroutine.running());
}

TEST_F(InternetCheckTest, ARetryOnlineHidesThePopupAndStopsTheWatch) {
  SetLevels(false, 4, 1);
  InternetCheck& check = MakeCheck();
  stepper.Step();
  // The copy is needed because stopping clears the component's own handle; with it the test can
  // see that the routine itself ended too.
  const engine::RoutineHandle watch = check.internetCheckCoroutine;
  admob_test::SetOnline(true);
  check.Ok_Button();
  EXPECT_FALSE(check.popupPanel->activeSelf());
  EXPECT_FALSE(watch.running());
  EXPECT_FALSE(check.internetCheckCoroutine);
  EXPECT_FALSE(check.connectingPanel->activeSelf());
  EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"level_4_no_internet_visit",
                                                      "level_4_internet_retry_click"}));
  check.StopInternetCoroutine();  // nothing left to stop
}

TEST_F(InternetCheckTest, ASecondCheckKeepsTheOneWatch) {
  SetLevels(false, 4, 1);
  InternetCheck& check = MakeCheck();
  stepper.Step();
  // Equal handles mean the second check neither restarted the watch nor put another beside it.
  const engine::RoutineHandle watch = check.internetCheckCoroutine;
  check.CheckInternet();
  EXPECT_EQ(check.internetCheckCoroutine, watch);
}

}  // namespace
