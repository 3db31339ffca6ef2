#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/AutoplayOptions.h"
#include "tests/sdk/TempDataDir.h"

namespace autoplaytest {

// A phone without a network: no ads, so the run is short and the same on every machine.
inline constexpr const char* kOfflineSettings = R"({"networkReachability": "none"})";

// The main mode's first `levels` levels on a fresh data dir.
inline app::AutoplayOptions MainRun(int levels, int32_t seed,
                                    const sdk::testing::TempDataDir& dir) {
  app::AutoplayOptions options;
  options.mode = app::AutoplayOptions::Mode::Main;
  options.levels = levels;
  options.seed = seed;
  options.dataDir = dir.path().string();
  return options;
}

// The index of the first event line naming `name`, or -1.
inline long EventAt(const std::vector<std::string>& lines, const std::string& name) {
  const auto found = std::find_if(lines.begin(), lines.end(), [&name](const std::string& line) {
    return line.ends_with(" " + name);
  });
  return found == lines.end() ? -1 : found - lines.begin();
}

// The run ended well, with every one of its `levels` won and none failed.
inline void ExpectAllWon(const app::Autoplay::Result& run, int levels) {
  ASSERT_EQ(run.exitCode, 0) << run.message;
  EXPECT_EQ(run.levelsWon, levels);
  EXPECT_EQ(run.levelsFailed, 0);
}

// `event` is logged once main level `level` has started and before it is won.
inline void ExpectDuringLevel(const std::vector<std::string>& lines, int level,
                              const std::string& event) {
  const std::string stem = "level_" + std::to_string(level) + "_";
  const long at = EventAt(lines, event);
  ASSERT_GE(at, 0) << event << " never logged";
  EXPECT_LT(EventAt(lines, stem + "start"), at) << event;
  EXPECT_LT(at, EventAt(lines, stem + "win")) << event;
}

// A second run on the same seed: it ends well and plays the first one's timeline.
inline void ExpectSameTimeline(const app::Autoplay::Result& first,
                               const app::Autoplay::Result& second) {
  ASSERT_EQ(second.exitCode, 0) << second.message;
  EXPECT_EQ(first.eventLines, second.eventLines);
  EXPECT_EQ(first.gameSeconds, second.gameSeconds);
}

}  // namespace autoplaytest
