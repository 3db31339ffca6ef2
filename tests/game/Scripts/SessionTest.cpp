#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/Player.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "game/Scripts/Session.h"
#include "tests/game/AdMob/AdMobTestSupport.h"
#include "tests/game/Monetization/AdsManagerTestSupport.h"

namespace {

using ads_test::Events;
using ads_test::FirebaseManager;
using ads_test::Logged;
using CorvaneAssets::Networking::ConnectionDetector;
using Type = FirebaseManager::DefaultValue::ValueType;

// One launch: the analytics manager with its defaults, the detector (pinned, no probe) and the
// session, as the services hold them.
struct Launch {
  explicit Launch(std::vector<FirebaseManager::DefaultValue> remote = {}) {
    engine::Debug::ClearLines();
    auto& services = engine::GameObject::Create("Services");
    services.SetActive(false);
    services.AddComponent<FirebaseManager>()._defaultValues = std::move(remote);
    services.AddComponent<ConnectionDetector>();
    session = &services.AddComponent<Session>();
    services.SetActive(true);
    // Pinned before its first frame: no probe goes out.
    admob_test::SetOnline(false);
  }
  engine::Ref<Session> session;
};

void EndLaunch() {
  engine::Player::ResetEngine();
  Session::InterstitialTimerAdShouldShow = true;
}

class SessionTest : public ::testing::Test {
 protected:
  ~SessionTest() override { Session::InterstitialTimerAdShouldShow = true; }
  engine::testing::Stepper stepper{0.05};
};

// Each launch raises the stored count; the first one alone logs the first open, after the three
// device events.
TEST_F(SessionTest, CountsLaunchesAndReportsTheDeviceOncePerLaunch) {
  engine::SystemInfo::SetSystemMemorySize(4000);
  engine::Screen::SetResolution(1080, 2340);
  {
    Launch first;
    stepper.Step();
    EXPECT_EQ(first.session->session, 1);
    EXPECT_EQ(Logged(), (Events{"device_memory_4gb", "device_screen_resolution_1080x2340",
                                "device_ram_high", "first_open_lifetime"}));
    stepper.StepFor(1.0);
    EXPECT_EQ(Logged().size(), 4u) << "once per launch";
  }
  EndLaunch();
  Launch second;
  stepper.Step();
  EXPECT_EQ(second.session->session, 2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Session"), 2);
  EXPECT_EQ(Logged().size(), 3u) << "no first open any more";
}

struct MemoryCase {
  int ram;
  const char* tier;
  const char* ramClass;
};

void PrintTo(const MemoryCase& c, std::ostream* os) {
  *os << c.ram << " MB";
}

class MemoryTier : public SessionTest, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(MemoryTier, NamesTheFirstTierBelowTheMemory) {
  engine::SystemInfo::SetSystemMemorySize(GetParam().ram);
  Launch launch;
  stepper.Step();
  const Events events = Logged();
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0], GetParam().tier);
  EXPECT_EQ(events[2], GetParam().ramClass);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, MemoryTier,
    ::testing::Values(MemoryCase{1299, "device_memory_1gb", "device_ram_low"},
                      MemoryCase{1300, "device_memory_1_5gb", "device_ram_low"},
                      MemoryCase{3499, "device_memory_3_5gb", "device_ram_low"},
                      MemoryCase{3500, "device_memory_3_5gb", "device_ram_high"},
                      MemoryCase{8199, "device_memory_8gb", "device_ram_high"},
                      MemoryCase{8200, "device_memory_12gb", "device_ram_high"},
                      MemoryCase{12299, "device_memory_12gb", "device_ram_high"},
                      MemoryCase{12300, "device_memory_16gb", "device_ram_high"}),
    [](const ::testing::TestParamInfo<MemoryCase>& info) {
      return std::to_string(info.param.ram);
    });

int Count(const std::string& event) {
  int count = 0;
  for (const auto& e : Logged()) count += e == event;
  return count;
}

// Online at 10 s, off at 60 s, on at 90 s, off at 120 s: only the first change is reported.
TEST_F(SessionTest, TheWatcherReportsOneChangeAfterStartUp) {
  Launch launch;
  admob_test::SetOnline(true);
  stepper.StepFor(59.9);
  EXPECT_EQ(Count("Started_Online_Went_Offline"), 0);
  admob_test::SetOnline(false);
  stepper.StepFor(0.2);
  EXPECT_EQ(Count("Started_Online_Went_Offline"), 1);
  stepper.StepFor(30.0);
  admob_test::SetOnline(true);
  stepper.StepFor(30.0);
  admob_test::SetOnline(false);
  stepper.StepFor(10.0);
  EXPECT_EQ(Count("Started_Online_Went_Offline"), 1);
  EXPECT_EQ(Count("Started_Offline_Went_Online"), 0);
}

TEST_F(SessionTest, TheWatcherReportsTheFirstConnectionOfAnOfflineStart) {
  Launch launch;
  admob_test::SetOnline(false);
  stepper.StepFor(30.0);
  EXPECT_EQ(Count("Started_Offline_Went_Online"), 0) << "offline all along: nothing";
  admob_test::SetOnline(true);
  stepper.Step(2);
  EXPECT_EQ(Count("Started_Offline_Went_Online"), 1);
}

// The cool-down holds the flag down for the remote number of seconds of game time; a second
// close restarts it; switched off, the flag is up at once.
TEST_F(SessionTest, TheCoolDownRunsForTheRemoteSecondsAndRestartsAtEachClose) {
  Launch launch(
      {{"InterstitialAdTimerOn", "true", Type::Bool}, {"InterstitialTimer", "30", Type::Long}});
  ASSERT_TRUE(stepper.StepUntil([] { return FirebaseManager::Main->dataLoaded(); }, 2.0));
  launch.session->InterstitialTimerAdStart();
  EXPECT_FALSE(Session::InterstitialTimerAdShouldShow);
  stepper.StepFor(20.0);
  launch.session->InterstitialTimerAdStart();
  stepper.StepFor(29.8);
  EXPECT_FALSE(Session::InterstitialTimerAdShouldShow) << "restarted by the second close";
  stepper.StepFor(0.3);
  EXPECT_TRUE(Session::InterstitialTimerAdShouldShow);
}

TEST_F(SessionTest, TheCoolDownSwitchedOffLeavesTheFlagUp) {
  Launch launch({{"InterstitialAdTimerOn", "false", Type::Bool}});
  ASSERT_TRUE(stepper.StepUntil([] { return FirebaseManager::Main->dataLoaded(); }, 2.0));
  Session::InterstitialTimerAdShouldShow = false;
  launch.session->InterstitialTimerAdStart();
  EXPECT_TRUE(Session::InterstitialTimerAdShouldShow);
}

// A cool-down that cannot run (its object hidden) does not hold the panel ads back for good.
TEST_F(SessionTest, ACoolDownThatCannotRunLeavesTheFlagUp) {
  Launch launch({{"InterstitialAdTimerOn", "true", Type::Bool}});
  ASSERT_TRUE(stepper.StepUntil([] { return FirebaseManager::Main->dataLoaded(); }, 2.0));
  launch.session->gameObject().SetActive(false);
  launch.session->InterstitialTimerAdStart();
  EXPECT_TRUE(Session::InterstitialTimerAdShouldShow);
}

struct ListCase {
  const char* name;
  const char* list;
  int storedLevel;
  bool excluded;
  bool warns;
};

void PrintTo(const ListCase& c, std::ostream* os) {
  *os << c.name;
}

class ExcludeList : public SessionTest, public ::testing::WithParamInterface<ListCase> {};

// The stored level less one against the remote list; entries are trimmed, and one that is not a
// whole number is skipped with its warning.
TEST_P(ExcludeList, MatchesTheStoredLevelLessOne) {
  const ListCase& c = GetParam();
  Launch launch({{"ExcludeLevels", c.list, Type::String}});
  ASSERT_TRUE(stepper.StepUntil([] { return FirebaseManager::Main->dataLoaded(); }, 2.0));
  engine::PlayerPrefs::SetInt("ClassicLevel", c.storedLevel);
  engine::Debug::ClearLines();
  EXPECT_EQ(launch.session->ExcludeLevel("ExcludeLevels", "ClassicLevel", true), c.excluded);
  EXPECT_TRUE(admob_test::HasLineStartingWith("LevelExclude: "));
  EXPECT_TRUE(admob_test::HasLineStartingWith("Level No Check: "));
  EXPECT_EQ(engine::Debug::Contains("not a whole number"), c.warns);
}

INSTANTIATE_TEST_SUITE_P(Lists, ExcludeList,
                         ::testing::Values(ListCase{"Match", "4,7", 8, true, false},
                                           ListCase{"NoMatch", "4,7", 7, false, false},
                                           ListCase{"Spaces", " 4 , 7 ", 8, true, false},
                                           ListCase{"BadEntrySkipped", "4,x,7", 8, true, true},
                                           ListCase{"EmptyList", "", 1, false, true}),
                         [](const ::testing::TestParamInfo<ListCase>& info) {
                           return info.param.name;
                         });

TEST_F(SessionTest, TheFailCountListTakesTrimmedEntries) {
  Launch launch({{"FailCounts", " 2, three ,5", Type::String}});
  ASSERT_TRUE(stepper.StepUntil([] { return FirebaseManager::Main->dataLoaded(); }, 2.0));
  EXPECT_TRUE(launch.session->LevelFailCount("FailCounts", 5));
  EXPECT_FALSE(launch.session->LevelFailCount("FailCounts", 3));
  EXPECT_TRUE(engine::Debug::Contains("Session: skipping list entry \" three \""));
  EXPECT_TRUE(admob_test::HasLineStartingWith("Level Fail Count: "));
}

// Once online with banner unit 0 loaded, the session shows it again every 10 s of game time;
// while game time is held at zero it does not.
TEST(SessionBanner, ShowsUnitZeroAgainEveryTenSecondsOfGameTime) {
  ads_test::Facade f;
  f.kit.banner->LoadBannerAd(0);
  ASSERT_TRUE(f.stepper.StepUntil([&f] { return f.kit.manager->IsBannerAvailable(0); }, 2.0));
  const auto view = f.kit.banner->_bannerAdUnits[0]._bannerView();
  ASSERT_TRUE(view);
  view->Hide();
  // Each showing is hidden again at once, so every re-show is one toggle to visible.
  std::vector<float> shownAt;
  auto watch = [&](double seconds) {
    const float until = engine::Time::realtimeSinceStartup() + static_cast<float>(seconds);
    while (engine::Time::realtimeSinceStartup() < until) {
      f.stepper.Step();
      if (!view->visible()) continue;
      shownAt.push_back(engine::Time::time());
      view->Hide();
    }
  };
  watch(35.0);
  ASSERT_EQ(shownAt.size(), 3u);
  EXPECT_NEAR(shownAt[1] - shownAt[0], 10.0f, 0.06f);
  EXPECT_NEAR(shownAt[2] - shownAt[1], 10.0f, 0.06f);

  engine::Time::SetTimeScale(0.0f);
  watch(25.0);
  EXPECT_EQ(shownAt.size(), 3u) << "game time held at zero";
  engine::Time::SetTimeScale(1.0f);
  watch(10.0);
  EXPECT_EQ(shownAt.size(), 4u);
}

// An unloaded banner is not shown by the loop.
TEST(SessionBanner, LeavesAnUnloadedBannerAlone) {
  ads_test::Facade f;
  f.stepper.StepFor(25.0);
  EXPECT_FALSE(f.kit.manager->IsBannerAvailable(0));
  EXPECT_FALSE(f.kit.banner->_bannerAdUnits[0]._bannerView());
}

// Without the toolkit the banner loop says so once and goes on.
TEST_F(SessionTest, TheBannerLoopWithoutTheToolkitWarnsOnce) {
  Launch launch;
  stepper.StepFor(35.0);
  EXPECT_EQ(admob_test::CountLine("Session: no AdManager, no banner to show"), 1);
}

}  // namespace
