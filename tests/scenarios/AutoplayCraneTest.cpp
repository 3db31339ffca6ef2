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
  ExpectAllWon(a, 7);
  ExpectDuringLevel(a.eventLines, 7, "level_7_crane_activity");
  ExpectSameTimeline(a, Autoplay::Run(MainRun(7, 23, second), nullptr));
}

}  // namespace
