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

struct Stamped {
  double at;
  std::string name;
};

// The events of the run, without the session's launch events (device facts, first open),
// which the services log in the same first frame, and the seed-drawn sound-settings visit.
std::vector<Stamped> Timeline(const Autoplay::Result& result) {
  std::vector<Stamped> timeline;
  for (const auto& line : result.eventLines) {
    const auto space = line.find(' ');
    const std::string name = line.substr(space + 1);
    if (name.starts_with("device_") || name == "first_open_lifetime" ||
        name.ends_with("_setting_click"))
      continue;
    timeline.push_back({std::stod(line.substr(0, space)), name});
  }
  return timeline;
}

const Stamped* First(const std::vector<Stamped>& timeline, const std::string& name) {
  const auto it = std::find_if(timeline.begin(), timeline.end(),
                               [&name](const Stamped& s) { return s.name == name; });
  return it == timeline.end() ? nullptr : &*it;
}

Autoplay::Result Play(AutoplayOptions::Mode mode, int levels, const std::string& settings) {
  sdk::testing::TempDataDir dir;
  dir.Write("settings.json", settings);
  AutoplayOptions options;
  options.mode = mode;
  options.levels = levels;
  options.seed = 3;
  options.dataDir = dir.path().string();
  return Autoplay::Run(options, nullptr);
}

constexpr const char* kRelease = R"({"networkReachability": "none"})";
constexpr const char* kDevelopment = R"({"networkReachability": "none", "developmentBuild": true})";

// The run starts at the splash as on a phone: its start event in the app's first frame, once,
// and the gameplay scene's first event no sooner than 8 s of game time later.
TEST(SplashBoot, AutoplayStartsAtTheSplash) {
  const Autoplay::Result result = Play(AutoplayOptions::Mode::Main, 1, kRelease);
  ASSERT_EQ(result.exitCode, 0) << result.message;
  const auto timeline = Timeline(result);
  ASSERT_GE(timeline.size(), 2u);
  EXPECT_EQ(timeline[0].name, "start_click");
  EXPECT_NEAR(timeline[0].at, Autoplay::kFrameTime, 1e-9) << "the app's first frame";
  EXPECT_EQ(std::count_if(timeline.begin(), timeline.end(),
                          [](const Stamped& s) { return s.name == "start_click"; }),
            1);
  EXPECT_EQ(timeline[1].name, "level_1_tarnwick_click");
  EXPECT_GE(timeline[1].at - timeline[0].at, 8.0);
}

// The release run's debug switch turns the console off; the events are recorded all the same,
// and a development build, whose console stays on, logs the very same ones.
TEST(SplashBoot, AReleaseRunIsRecordedLikeADevelopmentRun) {
  const Autoplay::Result release = Play(AutoplayOptions::Mode::Main, 1, kRelease);
  const Autoplay::Result development = Play(AutoplayOptions::Mode::Main, 1, kDevelopment);
  ASSERT_EQ(release.exitCode, 0) << release.message;
  ASSERT_EQ(development.exitCode, 0) << development.message;
  EXPECT_GT(release.eventLines.size(), 5u);
  EXPECT_EQ(release.eventLines, development.eventLines);
}

// Locked at first, the challenge mode comes after the main levels; chosen in the menu, it is
// the loading panel's reload, 3 s later, that starts it.
TEST(SplashBoot, TheChallengeModeStartsThroughTheLoadingPanel) {
  const Autoplay::Result result = Play(AutoplayOptions::Mode::Challenge, 1, kRelease);
  ASSERT_EQ(result.exitCode, 0) << result.message;
  const auto timeline = Timeline(result);
  const Stamped* chosen = First(timeline, "level_5_challenge_click");
  const Stamped* started = First(timeline, "c_level_1_start");
  ASSERT_TRUE(chosen && started);
  EXPECT_GE(started->at - chosen->at, 3.0);
  EXPECT_LT(started->at - chosen->at, 6.0);
}

}  // namespace
