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

constexpr const char* kOfflineSettings = R"({"networkReachability": "none"})";

AutoplayOptions Options(int32_t seed, const sdk::testing::TempDataDir& dir) {
  AutoplayOptions options;
  options.mode = AutoplayOptions::Mode::Main;
  options.levels = 7;
  options.seed = seed;
  options.dataDir = dir.path().string();
  return options;
}

long At(const std::vector<std::string>& lines, const std::string& name) {
  const auto found = std::find_if(lines.begin(), lines.end(), [&name](const std::string& line) {
    return line.ends_with(" " + name);
  });
  return found == lines.end() ? -1 : found - lines.begin();
}

// A first install plays all seven main levels in a row; on the seventh the crane is worked
// through the touch screen (handle and push button) until the truck is loaded and the level won.
// The same seed plays the same timeline again.
TEST(AutoplayCraneTest, AllMainLevelsWinInARowWithTheCraneWorkedByHand) {
  sdk::testing::TempDataDir first;
  sdk::testing::TempDataDir second;
  first.Write("settings.json", kOfflineSettings);
  second.Write("settings.json", kOfflineSettings);

  const Autoplay::Result a = Autoplay::Run(Options(23, first), nullptr);
  ASSERT_EQ(a.exitCode, 0) << a.message;
  EXPECT_EQ(a.levelsWon, 7);
  EXPECT_EQ(a.levelsFailed, 0);
  const long crane = At(a.eventLines, "level_7_crane_activity");
  ASSERT_GE(crane, 0);
  EXPECT_LT(At(a.eventLines, "level_7_start"), crane);
  EXPECT_LT(crane, At(a.eventLines, "level_7_win"));

  const Autoplay::Result b = Autoplay::Run(Options(23, second), nullptr);
  ASSERT_EQ(b.exitCode, 0) << b.message;
  EXPECT_EQ(a.eventLines, b.eventLines);
  EXPECT_EQ(a.gameSeconds, b.gameSeconds);
}

}  // namespace
