#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayOptions.h"
#include "app/StopSignal.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/engine/platform/FaultyVfs.h"
#include "tests/sdk/TempDataDir.h"

namespace {

using app::Autoplay;
using app::AutoplayOptions;
using Mode = AutoplayOptions::Mode;

// No network on the test machine's phone: every connectivity twin is the offline one.
constexpr const char* kOfflineSettings = R"({"networkReachability": "none"})";

std::vector<std::string> Names(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (const auto& line : lines) names.push_back(line.substr(line.find(' ') + 1));
  return names;
}

// What the road of one level logs, from the first drive to Next on the win panel; `twin` is
// the connectivity suffix.
std::vector<std::string> RoadOf(const std::string& level, const std::string& twin = "_of") {
  return {level + "_start",         level + "_start",      level + "_start" + twin,
          level + "_win",           level + "_win" + twin, level + "_winpanel_visit",
          level + "_continue_click"};
}

bool OnRoad(const std::string& name, const std::vector<std::string>& levels) {
  return std::any_of(levels.begin(), levels.end(), [&name](const std::string& level) {
    for (const char* twin : {"_of", "_on"}) {
      const auto road = RoadOf(level, twin);
      if (std::find(road.begin(), road.end(), name) != road.end()) return true;
    }
    return false;
  });
}

// The events of those roads, in the order logged, without the others (menu clicks, ad calls).
std::vector<std::string> RoadEvents(const std::vector<std::string>& names,
                                    const std::vector<std::string>& levels) {
  std::vector<std::string> road;
  std::copy_if(names.begin(), names.end(), std::back_inserter(road),
               [&levels](const std::string& name) { return OnRoad(name, levels); });
  return road;
}

// The first event after the session's launch events (the device, and the first open).
std::vector<std::string> AfterLaunch(const std::vector<std::string>& names) {
  std::vector<std::string> played;
  for (const auto& name : names)
    if (!name.starts_with("device_") && name != "first_open_lifetime" &&
        !name.ends_with("_setting_click"))
      played.push_back(name);
  return played;
}

std::vector<std::string> Concat(const std::vector<std::vector<std::string>>& parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The names the analytics service received, from the default face's outbox.
std::vector<std::string> Sent(const sdk::testing::TempDataDir& dir) {
  std::vector<std::string> names;
  for (const auto& line : dir.Lines("analytics_outbox.jsonl"))
    names.push_back(nlohmann::json::parse(line).at("event").get<std::string>());
  return names;
}

AutoplayOptions Options(Mode mode, int levels, const sdk::testing::TempDataDir& dir) {
  AutoplayOptions options;
  options.mode = mode;
  options.levels = levels;
  options.seed = 11;
  options.dataDir = dir.path().string();
  return options;
}

// Two main levels from a first install, then one challenge level on the stored progress: each
// level's events follow the road of a level, and the service gets exactly what the game logs.
// The challenge mode is still locked at main level 3 (it opens at 5), so the challenge run
// plays main levels 3 and 4 first, as a player has to; level 4 asks for a connection, so the
// player goes online there.
TEST(AutoplayTest, MainLevelsThenAChallengeLevelFollowTheRoadOfALevel) {
  sdk::testing::TempDataDir dir;
  dir.Write("settings.json", kOfflineSettings);

  const Autoplay::Result main = Autoplay::Run(Options(Mode::Main, 2, dir), nullptr);
  ASSERT_EQ(main.exitCode, 0) << main.message;
  EXPECT_EQ(main.levelsWon, 2);
  EXPECT_EQ(main.coins, 200);
  const auto mainNames = Names(main.eventLines);
  EXPECT_EQ(RoadEvents(mainNames, {"level_1", "level_2"}),
            Concat({RoadOf("level_1"), RoadOf("level_2")}));
  const auto mainPlayed = AfterLaunch(mainNames);
  ASSERT_GE(mainPlayed.size(), 2u);
  EXPECT_EQ(mainPlayed[0], "start_click") << "the app starts at the splash";
  EXPECT_EQ(mainPlayed[1], "level_1_tarnwick_click") << "the mode comes from the menu";
  EXPECT_EQ(Sent(dir), mainNames);

  const Autoplay::Result challenge = Autoplay::Run(Options(Mode::Challenge, 1, dir), nullptr);
  ASSERT_EQ(challenge.exitCode, 0) << challenge.message;
  EXPECT_EQ(challenge.levelsWon, 1) << "the main levels on the way do not count";
  EXPECT_EQ(challenge.coins, 500) << "the coins of both runs are kept";
  const auto challengeNames = Names(challenge.eventLines);
  const auto challengePlayed = AfterLaunch(challengeNames);
  ASSERT_GE(challengePlayed.size(), 2u);
  EXPECT_EQ(challengePlayed[0], "start_click");
  EXPECT_EQ(challengePlayed[1], "level_3_tarnwick_click") << "the locked button is left";
  const auto at = [&challengeNames](const std::string& name) {
    return std::find(challengeNames.begin(), challengeNames.end(), name) - challengeNames.begin();
  };
  const auto end = static_cast<long>(challengeNames.size());
  EXPECT_LT(at("level_4_win"), at("level_5_challenge_click"));
  EXPECT_LT(at("level_5_challenge_click"), at("c_level_1_start"));
  EXPECT_LT(at("c_level_1_start"), end);
  EXPECT_LT(at("level_4_no_internet_visit"), at("level_4_start"));
  EXPECT_EQ(RoadEvents(challengeNames, {"c_level_1"}), RoadOf("c_level_1", "_on"));
  EXPECT_EQ(RoadEvents(challengeNames, {"level_5"}), std::vector<std::string>{})
      << "once unlocked, no main level is played";
}

// The same seed and the same progress give the same events at the same game times; the file
// gets the same lines.
TEST(AutoplayTest, TheSameSeedGivesTheSameEvents) {
  sdk::testing::TempDataDir first;
  sdk::testing::TempDataDir second;
  first.Write("settings.json", kOfflineSettings);
  second.Write("settings.json", kOfflineSettings);
  AutoplayOptions withFile = Options(Mode::Main, 2, second);
  withFile.eventsPath = (second.path() / "events.txt").string();

  const Autoplay::Result a = Autoplay::Run(Options(Mode::Main, 2, first), nullptr);
  const Autoplay::Result b = Autoplay::Run(withFile, nullptr);
  ASSERT_EQ(a.exitCode, 0) << a.message;
  ASSERT_EQ(b.exitCode, 0) << b.message;
  ASSERT_FALSE(a.eventLines.empty());
  EXPECT_EQ(a.eventLines, b.eventLines);
  EXPECT_EQ(a.gameSeconds, b.gameSeconds);
  EXPECT_EQ(second.Lines("events.txt"), b.eventLines);
}

TEST(AutoplayTest, GivesUpWhenALevelRunsOutOfTime) {
  sdk::testing::TempDataDir dir;
  dir.Write("settings.json", kOfflineSettings);
  AutoplayOptions options = Options(Mode::Main, 1, dir);
  options.levelTimeLimit = 8.0;

  const Autoplay::Result result = Autoplay::Run(options, nullptr);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.levelsWon, 0);
  EXPECT_NE(result.message.find("main level 1 not won"), std::string::npos) << result.message;
  EXPECT_NE(result.Summary().find("0 of 1 levels won"), std::string::npos) << result.Summary();
  // The level's time starts when "GamePlay" does, after the splash's 8 s and its last frames.
  EXPECT_GT(result.gameSeconds, 8.0 + 8.0);
  EXPECT_LE(result.gameSeconds, 8.3 + 8.1);
}

// A fresh run never clears a dir that holds something: it refuses before it starts.
TEST(AutoplayTest, FreshRefusesADataDirThatIsNotEmpty) {
  sdk::testing::TempDataDir dir;
  dir.Write("prefs.sqlite3", "the player's progress");
  AutoplayOptions options = Options(Mode::Main, 1, dir);
  options.fresh = true;

  const Autoplay::Result result = Autoplay::Run(options, nullptr);
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_NE(result.message.find("empty data dir"), std::string::npos) << result.message;
  EXPECT_EQ(dir.Lines("prefs.sqlite3"), std::vector<std::string>{"the player's progress"});
  EXPECT_TRUE(result.eventLines.empty());
}

// A store that can be read but not written: the run plays on from the stored progress, says at
// the end that it could not save it, and fails; the stored progress is as it was.
TEST(AutoplayTest, ARunWhoseProgressCannotBeSavedSaysSoAndFails) {
  sdk::testing::TempDataDir dir;
  dir.Write("settings.json", kOfflineSettings);
  ASSERT_EQ(Autoplay::Run(Options(Mode::Main, 1, dir), nullptr).exitCode, 0);

  Autoplay::Result result;
  {
    engine::testing::FaultyVfs vfs;
    vfs.Play(engine::testing::FaultyVfs::Fault::ReadOnly);
    result = Autoplay::Run(Options(Mode::Main, 1, dir), nullptr);
  }
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(result.savingFailed);
  EXPECT_EQ(result.levelsWon, 1);
  EXPECT_EQ(result.coins, 200) << "the run goes on from the stored coins";
  EXPECT_NE(result.Summary().find("progress could not be saved"), std::string::npos)
      << result.Summary();
  EXPECT_NE(result.message.find("could not be saved"), std::string::npos) << result.message;
  const auto names = Names(result.eventLines);
  EXPECT_NE(std::find(names.begin(), names.end(), "level_2_win"), names.end());

  engine::PlayerPrefs::UseFile(dir.path() / engine::PlayerPrefs::kFileName);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ClassicLevel", 1), 2);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCash"), 100);
  engine::PlayerPrefs::UseMemory();
}

// A fresh run stopped by a signal still goes through its clean-up: its temporary dir goes.
TEST(AutoplayTest, AStopSignalEndsAFreshRunThroughItsCleanUp) {
  for (int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(app::StopSignal::Name(signal));
    AutoplayOptions options;
    options.levels = 1;
    options.seed = 5;
    options.fresh = true;
    app::StopSignal::Install();
    ASSERT_EQ(raise(signal), 0);
    const Autoplay::Result result = Autoplay::Run(options, nullptr);
    app::StopSignal::Uninstall();

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.message, std::string("stopped by ") + app::StopSignal::Name(signal) +
                                  " before the levels were won");
    ASSERT_FALSE(result.dataDir.empty());
    EXPECT_TRUE(result.dataDirRemoved);
    EXPECT_FALSE(std::filesystem::exists(result.dataDir)) << result.dataDir;
    EXPECT_NE(result.Summary().find("progress: " + result.dataDir + " (temporary, removed)"),
              std::string::npos)
        << result.Summary();
  }
}

TEST(AutoplayTest, TheSummarySaysWhereTheProgressAndTheEventsWent) {
  sdk::testing::TempDataDir dir;
  dir.Write("settings.json", kOfflineSettings);
  AutoplayOptions options = Options(Mode::Main, 1, dir);
  const Autoplay::Result kept = Autoplay::Run(options, nullptr);
  ASSERT_EQ(kept.exitCode, 0) << kept.message;
  EXPECT_NE(kept.Summary().find("  progress: " + dir.path().string() + "\n"), std::string::npos)
      << kept.Summary();
  EXPECT_NE(kept.Summary().find("  events: not kept (no --events)\n"), std::string::npos)
      << kept.Summary();

  options.eventsPath = "/dev/full";
  options.levels = 1;
  const Autoplay::Result lost = Autoplay::Run(options, nullptr);
  EXPECT_EQ(lost.exitCode, 1) << "a run whose events were lost is no success";
  EXPECT_FALSE(lost.eventsSaved);
  EXPECT_EQ(lost.levelsWon, 1);
  EXPECT_NE(lost.Summary().find("  events: could not be saved to /dev/full\n"), std::string::npos)
      << lost.Summary();
}

}  // namespace
