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

AutoplayOptions Options(const sdk::testing::TempDataDir& dir) {
  AutoplayOptions options;
  options.mode = AutoplayOptions::Mode::Main;
  options.levels = 13;
  options.seed = 3;
  options.dataDir = dir.path().string();
  return options;
}

long At(const std::vector<std::string>& lines, const std::string& name) {
  const auto found = std::find_if(lines.begin(), lines.end(), [&name](const std::string& line) {
    return line.ends_with(" " + name);
  });
  return found == lines.end() ? -1 : found - lines.begin();
}

// A first install plays all thirteen main levels in a row: level 6 in the police car, and on
// level 12 the fire truck's water handle is dragged through the touch screen until every fire
// is out and the level won. The same seed plays the same timeline again.
TEST(AutoplayFireTruckTest, AllMainLevelsWinInARowWithTheFiresPutOutByHand) {
  sdk::testing::TempDataDir first;
  sdk::testing::TempDataDir second;

  const Autoplay::Result a = Autoplay::Run(Options(first), nullptr);
  ASSERT_EQ(a.exitCode, 0) << a.message;
  EXPECT_EQ(a.levelsWon, 13);
  EXPECT_EQ(a.levelsFailed, 0);
  const long fight = At(a.eventLines, "level_12_firetruck");
  ASSERT_GE(fight, 0);
  EXPECT_LT(At(a.eventLines, "level_12_start"), fight);
  EXPECT_LT(fight, At(a.eventLines, "level_12_win"));

  const Autoplay::Result b = Autoplay::Run(Options(second), nullptr);
  ASSERT_EQ(b.exitCode, 0) << b.message;
  EXPECT_EQ(a.eventLines, b.eventLines);
  EXPECT_EQ(a.gameSeconds, b.gameSeconds);
}

}  // namespace
