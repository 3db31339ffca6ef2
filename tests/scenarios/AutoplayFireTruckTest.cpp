#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayOptions.h"
#include "tests/scenarios/AutoplayRuns.h"
#include "tests/sdk/TempDataDir.h"

namespace {

using app::Autoplay;
using app::AutoplayOptions;
using autoplaytest::EventAt;
using autoplaytest::MainRun;

// A first install plays all thirteen main levels in a row: level 6 in the police car, and on
// level 12 the fire truck's water handle is dragged through the touch screen until every fire
// is out and the level won. The same seed plays the same timeline again.
TEST(AutoplayFireTruckTest, AllMainLevelsWinInARowWithTheFiresPutOutByHand) {
  sdk::testing::TempDataDir first;
  sdk::testing::TempDataDir second;

  const Autoplay::Result a = Autoplay::Run(MainRun(13, 3, first), nullptr);
  ASSERT_EQ(a.exitCode, 0) << a.message;
  EXPECT_EQ(a.levelsWon, 13);
  EXPECT_EQ(a.levelsFailed, 0);
  const long fight = EventAt(a.eventLines, "level_12_firetruck");
  ASSERT_GE(fight, 0);
  EXPECT_LT(EventAt(a.eventLines, "level_12_start"), fight);
  EXPECT_LT(fight, EventAt(a.eventLines, "level_12_win"));

  const Autoplay::Result b = Autoplay::Run(MainRun(13, 3, second), nullptr);
  ASSERT_EQ(b.exitCode, 0) << b.message;
  EXPECT_EQ(a.eventLines, b.eventLines);
  EXPECT_EQ(a.gameSeconds, b.gameSeconds);
}

}  // namespace
