#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayOptions.h"
#include "tests/sdk/TempDataDir.h"

namespace {

using app::Autoplay;
using app::AutoplayOptions;

Autoplay::Result PlayFiveLevels(const sdk::testing::TempDataDir& dir, int32_t seed) {
  AutoplayOptions options;
  options.levels = 5;
  options.seed = seed;
  options.dataDir = dir.path().string();
  return Autoplay::Run(options, nullptr);
}

long IndexOf(const std::vector<std::string>& lines, const std::string& name) {
  const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.substr(line.find(' ') + 1) == name;
  });
  return at - lines.begin();
}

// From a first install the run wins the four road levels and the fork lift's in a row: the load
// is taken on level 5 before its win, and the same seed plays it the same way twice.
TEST(AutoplayForkLift, FiveMainLevelsAreWonAndTheSameSeedRepeatsTheTimeline) {
  for (const int32_t seed : {11, 12}) {
    SCOPED_TRACE(seed);
    sdk::testing::TempDataDir first;
    sdk::testing::TempDataDir second;
    const Autoplay::Result a = PlayFiveLevels(first, seed);
    const Autoplay::Result b = PlayFiveLevels(second, seed);
    ASSERT_EQ(a.exitCode, 0) << a.message;
    EXPECT_EQ(a.levelsWon, 5);
    const auto& lines = a.eventLines;
    const long end = static_cast<long>(lines.size());
    EXPECT_LT(IndexOf(lines, "level_5_start"), IndexOf(lines, "level_5_forklift"));
    EXPECT_LT(IndexOf(lines, "level_5_forklift"), IndexOf(lines, "level_5_win"));
    EXPECT_LT(IndexOf(lines, "level_5_win"), end);
    EXPECT_EQ(a.eventLines, b.eventLines);
    EXPECT_EQ(a.gameSeconds, b.gameSeconds);
  }
}

}  // namespace
