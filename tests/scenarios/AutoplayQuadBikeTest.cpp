#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayOptions.h"
#include "content/Content.h"
#include "tests/sdk/TempDataDir.h"

namespace {

using app::Autoplay;
using app::AutoplayOptions;

Autoplay::Result PlayEveryMainLevel(const sdk::testing::TempDataDir& dir, int32_t seed) {
  AutoplayOptions options;
  options.levels = content::kMainLevels;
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

// From a first install the run wins every main level in a row, the quad bike's last: it rides
// onto the wagon and the win comes with the train. One run only: thirteen levels are long under
// the sanitizers, and the fork lift's run shows a seed replaying its timeline.
TEST(AutoplayQuadBike, EveryMainLevelIsWonInARowTheQuadBikesLast) {
  sdk::testing::TempDataDir dir;
  const Autoplay::Result result = PlayEveryMainLevel(dir, 3);
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(result.levelsWon, content::kMainLevels);
  EXPECT_EQ(result.levelsFailed, 0);
  const auto& lines = result.eventLines;
  const long start = IndexOf(lines, "level_13_start");
  const long win = IndexOf(lines, "level_13_win");
  EXPECT_LT(IndexOf(lines, "level_12_win"), start);
  EXPECT_LT(start, win);
  EXPECT_LT(win, static_cast<long>(lines.size()));
}

}  // namespace
