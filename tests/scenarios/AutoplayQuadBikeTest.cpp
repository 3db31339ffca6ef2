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
// onto the wagon and the win comes with the train; the same seed plays it the same way twice.
TEST(AutoplayQuadBike, EveryMainLevelIsWonAndTheSameSeedRepeatsTheTimeline) {
  sdk::testing::TempDataDir first;
  sdk::testing::TempDataDir second;
  const Autoplay::Result a = PlayEveryMainLevel(first, 3);
  const Autoplay::Result b = PlayEveryMainLevel(second, 3);
  ASSERT_EQ(a.exitCode, 0) << a.message;
  EXPECT_EQ(a.levelsWon, content::kMainLevels);
  const auto& lines = a.eventLines;
  const long start = IndexOf(lines, "level_13_start");
  const long win = IndexOf(lines, "level_13_win");
  EXPECT_LT(start, win);
  EXPECT_LT(win, static_cast<long>(lines.size()));
  EXPECT_EQ(a.levelsFailed, 0);
  EXPECT_EQ(a.eventLines, b.eventLines);
  EXPECT_EQ(a.gameSeconds, b.gameSeconds);
}

}  // namespace
