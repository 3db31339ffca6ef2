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

// Eleven main levels in a row: at the bus stop (8) and at the accident (11) the player stops,
// waits for everyone to come aboard and drives on to the drop, which wins. The same seed plays
// the same timeline again.
TEST(AutoplayPassengersTest, BothPickupsAreWaitedOutAndDroppedOff) {
  sdk::testing::TempDataDir first;
  sdk::testing::TempDataDir second;
  const Autoplay::Result a = Autoplay::Run(MainRun(11, 3, first), nullptr);
  ASSERT_EQ(a.exitCode, 0) << a.message;
  EXPECT_EQ(a.levelsWon, 11);
  EXPECT_EQ(a.levelsFailed, 0);
  for (const char* level : {"level_8_", "level_11_"}) {
    SCOPED_TRACE(level);
    const long pickup = EventAt(a.eventLines, std::string(level) + "pickup");
    ASSERT_GE(pickup, 0);
    EXPECT_LT(EventAt(a.eventLines, std::string(level) + "start"), pickup);
    EXPECT_LT(pickup, EventAt(a.eventLines, std::string(level) + "win"));
  }

  const Autoplay::Result b = Autoplay::Run(MainRun(11, 3, second), nullptr);
  ASSERT_EQ(b.exitCode, 0) << b.message;
  EXPECT_EQ(a.eventLines, b.eventLines);
  EXPECT_EQ(a.gameSeconds, b.gameSeconds);
}

}  // namespace
