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
using autoplaytest::kOfflineSettings;
using autoplaytest::MainRun;

// A first install plays all seven main levels in a row; on the seventh the crane is worked
// through the touch screen (handle and push button) until the truck is loaded and the level won.
// The same seed plays the same timeline again.
TEST(AutoplayCraneTest, AllMainLevelsWinInARowWithTheCraneWorkedByHand) {
  sdk::testing::TempDataDir first;
  sdk::testing::TempDataDir second;
  first.Write("settings.json", kOfflineSettings);
  second.Write("settings.json", kOfflineSettings);

  const Autoplay::Result a = Autoplay::Run(MainRun(7, 23, first), nullptr);
  ASSERT_EQ(a.exitCode, 0) << a.message;
  EXPECT_EQ(a.levelsWon, 7);
  EXPECT_EQ(a.levelsFailed, 0);
  const long crane = EventAt(a.eventLines, "level_7_crane_activity");
  ASSERT_GE(crane, 0);
  EXPECT_LT(EventAt(a.eventLines, "level_7_start"), crane);
  EXPECT_LT(crane, EventAt(a.eventLines, "level_7_win"));

  const Autoplay::Result b = Autoplay::Run(MainRun(7, 23, second), nullptr);
  ASSERT_EQ(b.exitCode, 0) << b.message;
  EXPECT_EQ(a.eventLines, b.eventLines);
  EXPECT_EQ(a.gameSeconds, b.gameSeconds);
}

}  // namespace
