/*
 * Tests how FirebaseManager installs its table of remote config defaults, fetches the server's
 * values, activates them and answers typed reads. Each test first scripts the backend, then holds
 * the dependency check, creates the manager and pumps the worker, because the fetch follows from
 * that check. Worker results reach the manager only as frames are stepped, so tests wait on
 * dataLoaded() instead of reading at once. Until activation, or after a failed fetch, reads must
 * answer from the defaults. The last test uses the local file server in place of scripted results.
 */
#include <gtest/gtest.h>

#include <map>

#include "content/tables/RemoteDefaults.h"
#include "game/Firebase/FirebaseManager.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"
#include "sdk/common/StandIns.h"
#include "tests/game/Firebase/FirebaseTestSupport.h"
#include "tests/sdk/TempDataDir.h"

namespace {

using namespace firebase_test;
using engine::LogType;
using sdk::analytics::AnalyticsBackend;
using sdk::analytics::FetchResult;
using sdk::analytics::LastFetchStatus;
using sdk::analytics::TaskStatus;
using Type = FirebaseManager::DefaultValue::ValueType;
using TextMap = std::map<std::string, std::string>;

class RemoteConfigTest : public ::testing::Test {
 protected:
  // Starts the manager and runs its dependency check on the SDK's worker.
  FirebaseManager& Start(const std::vector<FirebaseManager::DefaultValue>& table) {
    // The hold must come before the manager is made, so the check cannot finish early. The caller
    // still has to step frames before its outcome shows.
    HoldDependencyCheck();
    FirebaseManager& manager = MakeManager(table);
    sdk::Dispatcher::PumpOnWorker();
    return manager;
  }

  Services services;
};

TEST_F(RemoteConfigTest, DefaultsAnswerUntilTheFetchedValuesAreActivated) {
  AnalyticsBackend::SetServerValues({{"InterstitialTimer", int64_t{45}}, {"AllAds", false}});
  // The held result leaves the fetch pending until the second pump, which opens a window for
  // checking the defaults. Server and default values differ (45 against 30, false against true),
  // so each read shows its source.
  AnalyticsBackend::Fetch().Push(FetchResult{}, sdk::Timing::Held());
  FirebaseManager& manager = Start({{"InterstitialTimer", "30", Type::Long},
                                    {"AllAds", "true", Type::Bool},
                                    {"Ratio", "0.25", Type::Double},
                                    {"Greeting", "hello", Type::String}});
  services.stepper.Step(2);
  EXPECT_TRUE(HasLine(LogType::Log, "Remote Config Ready to Fetch Data!"));
  EXPECT_TRUE(HasLine(LogType::Log, "Fetching Remote Config data..."));
  EXPECT_TRUE(JournalHas("remoteconfig", "FetchAsync: cache age 0 s"));
  EXPECT_EQ(manager.GetLong("InterstitialTimer"), 30);
  EXPECT_TRUE(manager.GetBool("AllAds"));
  EXPECT_DOUBLE_EQ(manager.GetDouble("Ratio"), 0.25);
  EXPECT_EQ(manager.GetString("Greeting"), "hello");
  EXPECT_FALSE(manager.dataLoaded());

  sdk::Dispatcher::PumpOnWorker();  // the fetch completes on the worker
  // The fetch ends on the worker, but the flag turns true only while frames are stepped.
  ASSERT_TRUE(services.stepper.StepUntil([&] { return manager.dataLoaded(); }, 1.0));
  EXPECT_EQ(manager.GetLong("InterstitialTimer"), 45);
  EXPECT_FALSE(manager.GetBool("AllAds"));
  EXPECT_EQ(manager.GetString("Greeting"), "hello") << "keys the server lacks keep their default";
  // In neither the table nor the server's values, so the read gives 0. The count at the end of the
  // test shows that this logs no "Could not fetch Value" line either.
  EXPECT_EQ(manager.GetLong("Unknown"), 0);
  EXPECT_EQ(CountLines("Remote data loaded and ready (last fetch time "), 1);

  int64_t timer = 0;
  EXPECT_TRUE(manager.TryGetLong("InterstitialTimer", timer));
  EXPECT_EQ(timer, 45);
  EXPECT_EQ(CountLines("Could not fetch Value"), 0);
}

TEST_F(RemoteConfigTest, ABadRowIsSkippedWithOneWarningAndTheOthersAreInstalled) {
  // Of these nine rows four are installed. "thirty" is no number, "0,5" has a decimal comma and
  // the blank Bool counts as empty. " TRUE " is trimmed and stored as "true". The first row of a
  // repeated key wins, so LevelWinAdExclude stays 2 and the 9 is dropped.
  FirebaseManager& manager = Start({{"LevelWinAdExclude", "2", Type::Long},
                                    {"InterstitialTimer", "thirty", Type::Long},
                                    {"LevelWinAdExclude", "9", Type::Long},
                                    {"AllAds", "  ", Type::Bool},
                                    {"Ratio", "0,5", Type::Double},
                                    {"SplashSceneAd", " TRUE ", Type::Bool},
                                    {"Banner", "", Type::String},
                                    {"Odd", "1", static_cast<Type>(7)},
                                    {"AppOpenAd_On", "false", Type::Bool}});
  ASSERT_TRUE(services.stepper.StepUntil([&] { return manager.dataLoaded(); }, 1.0))
      << "the fetch still follows";

  EXPECT_EQ(AnalyticsBackend::Defaults(), (TextMap{{"LevelWinAdExclude", "2"},
                                                   {"SplashSceneAd", "true"},
                                                   {"Banner", ""},
                                                   {"AppOpenAd_On", "false"}}));
  EXPECT_TRUE(HasLine(LogType::Warning, "Remote Config Default Value for AllAds is Empty"));
  EXPECT_EQ(CountLines("InterstitialTimer"), 1);
  EXPECT_EQ(CountLines("Ratio"), 1);
  EXPECT_EQ(CountLines("LevelWinAdExclude"), 1) << "the second row of a key is named once";
  EXPECT_EQ(CountLines("Banner"), 0) << "an empty text is a valid default";
  EXPECT_EQ(CountLines("Odd"), 0) << "an unknown type is skipped silently";
  // Its only row was rejected, so there is no default to answer with and the read falls back to
  // false.
  EXPECT_FALSE(manager.GetBool("AllAds"));
  EXPECT_EQ(manager.GetLong("LevelWinAdExclude"), 2);
  EXPECT_TRUE(manager.GetBool("SplashSceneAd"));
}

// A completed task is not enough: the throttled case completes, yet its fetch status is no
// success, so nothing is activated. Only tasks that did not complete log a warning.
TEST(RemoteConfigCases, AFailedOrUnsuccessfulFetchKeepsTheDefaults) {
  struct Case {
    FetchResult fetch;
    const char* warning;  // nullptr: no message
  };
  const Case cases[] = {
      {{TaskStatus::Faulted, LastFetchStatus::Failure}, "FetchAsync incomplete: Status 'Faulted'"},
      {{TaskStatus::Cancelled, LastFetchStatus::Failure},
       "FetchAsync incomplete: Status 'Cancelled'"},
      {{TaskStatus::Completed, LastFetchStatus::Throttled}, nullptr},
  };
  for (const Case& c : cases) {
    // Built inside the loop, so each case gets fresh services and the journal counts below cover a
    // single run.
    Services run;
    SCOPED_TRACE(c.warning ? c.warning : "throttled");
    // The opposite of the default, so activating by mistake would turn the read below to false.
    AnalyticsBackend::SetServerValues({{"AllAds", false}});
    AnalyticsBackend::Fetch().Push(c.fetch);
    HoldDependencyCheck();
    FirebaseManager& manager = MakeManager({{"AllAds", "true", Type::Bool}});
    sdk::Dispatcher::PumpOnWorker();
    // A fixed number of frames, since there is no event to wait for when nothing should happen. It
    // also gives a retry time to show up in the journal.
    run.stepper.Step(10);
    EXPECT_FALSE(manager.dataLoaded());
    EXPECT_TRUE(manager.GetBool("AllAds"));
    EXPECT_EQ(sdk::Journal::Count("remoteconfig", "ActivateAsync"), 0u);
    EXPECT_EQ(sdk::Journal::Count("remoteconfig", "FetchAsync"), 1u) << "no retry";
    if (c.warning) {
      EXPECT_TRUE(HasLine(LogType::Warning, c.warning));
    } else {
      EXPECT_EQ(CountLines("incomplete"), 0);
    }
  }
}

// Two semicolons always make three pieces: "a;;b" gives a, empty, b, and ";a;" gives empty, a,
// empty. A missing key reads as empty text, which is one empty piece and not an empty list. Number
// and flag pieces may have spaces around them, a plus sign is accepted, and a flag piece such as
// "x" reads as false.
TEST_F(RemoteConfigTest, ListReadsCutAtEverySemicolonAndKeepEmptyPieces) {
  AnalyticsBackend::SetServerValues({{"Pair", std::string("a;;b")},
                                     {"Around", std::string(";a;")},
                                     {"Flags", std::string(" True ;false;x")},
                                     {"Levels", std::string(" -5;+7;12")},
                                     {"Ratios", std::string("0.5;2")}});
  // With an empty table, every value read below can come only from the server.
  FirebaseManager& manager = Start({});
  ASSERT_TRUE(services.stepper.StepUntil([&] { return manager.dataLoaded(); }, 1.0));
  EXPECT_EQ(manager.GetStrings("Pair"), (Names{"a", "", "b"}));
  EXPECT_EQ(manager.GetStrings("Around"), (Names{"", "a", ""}));
  EXPECT_EQ(manager.GetStrings("Missing"), (Names{""}));
  EXPECT_EQ(manager.GetBools("Flags"), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(manager.GetLongs("Levels"), (std::vector<int64_t>{-5, 7, 12}));
  EXPECT_EQ(manager.GetDoubles("Ratios"), (std::vector<double>{0.5, 2.0}));
  std::vector<int64_t> levels;
  EXPECT_TRUE(manager.TryGetLongs("Levels", levels));
  EXPECT_EQ(levels.size(), 3u);
}

TEST_F(RemoteConfigTest, TheAppsDefaultTableInstallsEveryKeyWithoutAWarning) {
  FirebaseManager& manager = Start(content::RemoteDefaults());
  services.stepper.Step(3);
  const TextMap defaults = AnalyticsBackend::Defaults();
  for (const char* key :
       {"LevelWinAdExclude", "LevelFailAdExclude", "InterstitialTimer", "UnlockChallengeMode",
        "AppOpenShow_ClassicLevel", "RestartBTN_AdOnLevel", "AllAds", "AppOpenAd_On",
        "Restart_AdOn", "StoreBackAd", "SettingBackAd", "InteriorBackAd", "Level_5_CutSceneAd",
        "InterstitialAdTimerOn", "SplashAdSessionExclude", "SplashSceneAd"})
    EXPECT_TRUE(defaults.contains(key)) << key;
  // Together with the 16 names above, this makes the match exact. A row added to the app's table
  // fails here until its key is listed too.
  EXPECT_EQ(defaults.size(), 16u);
  EXPECT_EQ(CountLines("Remote Config Default Value"), 0);
  EXPECT_TRUE(manager.GetBool("AllAds"));
  // Only the sign is checked, so the table's number can change without touching this test.
  EXPECT_GT(manager.GetLong("InterstitialTimer"), 0);
}

// The app's own stand-in serves the remote_config.json of the data dir. A first run has none:
// that is a server with no values yet, not a failed fetch; only a file that cannot serve fails.
TEST(RemoteConfigLocalServer, OnlyAFileThatCannotServeFailsTheFetch) {
  struct Case {
    const char* name;
    const char* file;  // nullptr: none
    bool loaded;
  };
  const Case cases[] = {
      {"no file yet", nullptr, true},
      {"values", R"({"AllAds": false})", true},
      {"malformed", R"({"AllAds": fal)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the services, so it is destroyed after them and the directory outlives
    // everything that may read from it.
    sdk::testing::TempDataDir data;
    Services run;
    // Has to be written before the manager is made, since the fetch that reads it follows on its
    // own.
    if (c.file) data.Write("remote_config.json", c.file);
    sdk::StandIns::SetFace(sdk::Face::Default);
    FirebaseManager& manager = MakeManager({{"AllAds", "true", Type::Bool}});
    // Ends on either outcome: the values are loaded, or a log line names FetchAsync. Without the
    // second condition the malformed case would run into the time limit and fail the ASSERT.
    auto settled = [&] {
      sdk::Dispatcher::WaitForWorkers();
      return manager.dataLoaded() || CountLines("FetchAsync") > 0;
    };
    ASSERT_TRUE(run.stepper.StepUntil(settled, 5.0));
    EXPECT_EQ(manager.dataLoaded(), c.loaded);
    EXPECT_EQ(CountLines("FetchAsync incomplete: Status 'Faulted'"), c.loaded ? 0 : 1);
    // No file: loaded, but with no values, so the default true stands. Values: the server's false
    // wins. Malformed: the fetch fails and the default true stands again.
    EXPECT_EQ(manager.GetBool("AllAds"), c.file == nullptr || !c.loaded)
        << "the defaults stand unless the server says otherwise";
  }
}

}  // namespace
