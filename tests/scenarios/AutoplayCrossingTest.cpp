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
using autoplaytest::ExpectSameTimeline;
using autoplaytest::kOfflineSettings;
using autoplaytest::MainRun;

// The game time of the first line naming this event, or -1.
double SecondsOf(const std::vector<std::string>& lines, const std::string& name) {
  const auto found = std::find_if(lines.begin(), lines.end(), [&name](const std::string& line) {
    return line.ends_with(" " + name);
  });
  return found == lines.end() ? -1.0 : std::stod(*found);
}

// The first ten main levels in a row, past the walkers of levels 2 and 4 and over the zebra
// crossing of level 10, where the autoplay stands through the red light and until the walkers
// are across: the light alone would hold it 4 s and the 50 m on to the finish take 6 s more;
// standing for the walkers too, it wins more than 15 s after the crossing.
// The same seed plays the same timeline again.
TEST(AutoplayCrossingTest, TheFirstTenLevelsWinWithTheCarStandingForTheCrossingsWalkers) {
  sdk::testing::TempDataDir first;
  sdk::testing::TempDataDir second;
  first.Write("settings.json", kOfflineSettings);
  second.Write("settings.json", kOfflineSettings);

  const Autoplay::Result a = Autoplay::Run(MainRun(10, 3, first), nullptr);
  ExpectAllWon(a, 10);
  const double crossing = SecondsOf(a.eventLines, "level_10_crossing");
  const double win = SecondsOf(a.eventLines, "level_10_win");
  ASSERT_GE(crossing, 0.0);
  ASSERT_GE(win, 0.0);
  EXPECT_GT(win - crossing, 15.0);

  ExpectSameTimeline(a, Autoplay::Run(MainRun(10, 3, second), nullptr));
}

}  // namespace
