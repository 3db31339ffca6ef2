/*
 * Runs two-level autoplays and checks both sides of the settings visit: the sound switches left in
 * the data dir's prefs file, and the click event in the run's log. Runs that share a data dir show
 * values carried over, while runs with a dir each depend on the seed alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayOptions.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/sdk/TempDataDir.h"

namespace {

using app::Autoplay;
using app::AutoplayOptions;

struct SoundSwitches {
  int music;
  int sfx;
  int haptic;
  bool operator==(const SoundSwitches&) const = default;
};

// Points the global PlayerPrefs at the run's file just for the read, then back to memory so later
// code does not use this dir's file. The default of -1 keeps a key that was never written apart
// from a stored 0.
SoundSwitches Stored(const sdk::testing::TempDataDir& dir) {
  engine::PlayerPrefs::UseFile(dir.path() / engine::PlayerPrefs::kFileName);
  const SoundSwitches stored{engine::PlayerPrefs::GetInt("Music", -1),
                             engine::PlayerPrefs::GetInt("Sfx", -1),
                             engine::PlayerPrefs::GetInt("Haptic", -1)};
  engine::PlayerPrefs::UseMemory();
  return stored;
}

AutoplayOptions Options(const sdk::testing::TempDataDir& dir, int32_t seed) {
  AutoplayOptions options;
  options.mode = AutoplayOptions::Mode::Main;
  options.levels = 2;
  options.seed = seed;
  options.dataDir = dir.path().string();
  return options;
}

long SettingClicks(const Autoplay::Result& result) {
  return std::count_if(
      result.eventLines.begin(), result.eventLines.end(),
      [](const std::string& line) { return line.find("_setting_click") != std::string::npos; });
}

// The player taps each sound switch once per run, so a second launch that reads the first
// one's values flips them back on.
TEST(AutoplaySoundSettingsTest, TheSwitchesAreTappedOnceAndTheirValuesOutliveTheLaunch) {
  for (const int32_t seed : {11, 12}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    sdk::testing::TempDataDir dir;
    dir.Write("settings.json", R"({"networkReachability": "none"})");
    const Autoplay::Result first = Autoplay::Run(Options(dir, seed), nullptr);
    ASSERT_EQ(first.exitCode, 0) << first.message;
    EXPECT_EQ(SettingClicks(first), 1);
    EXPECT_EQ(Stored(dir), (SoundSwitches{0, 0, 0}));

    const Autoplay::Result second = Autoplay::Run(Options(dir, seed), nullptr);
    ASSERT_EQ(second.exitCode, 0) << second.message;
    // With the same seed, a launch that ignored the file would end on 0 again, as the first did.
    EXPECT_EQ(Stored(dir), (SoundSwitches{1, 1, 1})) << "the second launch read the stored 0s";
  }
}

TEST(AutoplaySoundSettingsTest, TheSeedDrawsWhichLevelTheSettingsAreVisitedOn) {
  std::vector<std::string> visitedOn;
  // Seed 11 comes twice, each time on a new dir, so entries 0 and 2 must match while entry 1
  // differs.
  for (const int32_t seed : {11, 12, 11}) {
    sdk::testing::TempDataDir dir;
    dir.Write("settings.json", R"({"networkReachability": "none"})");
    const Autoplay::Result result = Autoplay::Run(Options(dir, seed), nullptr);
    ASSERT_EQ(result.exitCode, 0) << result.message;
    for (const std::string& line : result.eventLines)
      if (line.find("_setting_click") != std::string::npos)
        visitedOn.push_back(line.substr(line.find(' ') + 1));
  }
  // Exactly one visit per run, which also makes the indexing below valid.
  ASSERT_EQ(visitedOn.size(), 3u);
  EXPECT_NE(visitedOn[0], visitedOn[1]);
  EXPECT_EQ(visitedOn[0], visitedOn[2]);
}

}  // namespace
