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

// A first install plays all thirteen main levels in a row: level 6 in the police car, and on
// level 12 the fire truck's water handle is dragged through the touch screen until every fire
// is out and the level won. The same seed plays the same timeline again.
TEST(AutoplayFireTruckTest, AllMainLevelsWinInARowWithTheFiresPutOutByHand) {
  sdk::testing::TempDataDir first;
  sdk::testing::TempDataDir second;

  const Autoplay::Result a = Autoplay::Run(MainRun(13, 3, first), nullptr);
  ExpectAllWon(a, 13);
  ExpectDuringLevel(a.eventLines, 12, "level_12_firetruck");
  ExpectSameTimeline(a, Autoplay::Run(MainRun(13, 3, second), nullptr));
}

}  // namespace
