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
using autoplaytest::ExpectAllWon;
using autoplaytest::ExpectDuringLevel;
using autoplaytest::ExpectSameTimeline;
using autoplaytest::MainRun;

// Eleven main levels in a row: at the bus stop (8) and at the accident (11) the player stops,
// waits for everyone to come aboard and drives on to the drop, which wins. The same seed plays
// the same timeline again.
TEST(AutoplayPassengersTest, BothPickupsAreWaitedOutAndDroppedOff) {
  sdk::testing::TempDataDir first;
  sdk::testing::TempDataDir second;
  const Autoplay::Result a = Autoplay::Run(MainRun(11, 3, first), nullptr);
  ExpectAllWon(a, 11);
  for (const int level : {8, 11})
    ExpectDuringLevel(a.eventLines, level, "level_" + std::to_string(level) + "_pickup");
  ExpectSameTimeline(a, Autoplay::Run(MainRun(11, 3, second), nullptr));
}

}  // namespace
