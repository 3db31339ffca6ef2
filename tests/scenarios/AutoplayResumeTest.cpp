/*
 * Plays one level from its own data dir with a fixed seed, sending the app to the background at a
 * set interval or not at all, and checks the resume count and the replay.
 */
#include <gtest/gtest.h>

#include "app/Autoplay.h"
#include "app/AutoplayOptions.h"
#include "tests/sdk/TempDataDir.h"

namespace {

using app::Autoplay;
using app::AutoplayOptions;

Autoplay::Result Play(double resumeEvery) {
  sdk::testing::TempDataDir dir;
  AutoplayOptions options;
  options.levels = 1;
  options.seed = 7;
  options.dataDir = dir.path().string();
  options.resumeEvery = resumeEvery;
  return Autoplay::Run(options, nullptr);
}

// The app leaves and comes back every few seconds of game time, and a seed still replays the
// whole run.
TEST(AutoplayResume, TheAppGoesToTheBackgroundAndBackOnGameTimeAndTheSeedReplaysIt) {
  const Autoplay::Result first = Play(5.0);
  ASSERT_EQ(first.exitCode, 0) << first.message;
  // The count may fall one short of the whole intervals but never exceed them: 63 game seconds at
  // 5.0 allow 11 or 12 resumes.
  EXPECT_GE(first.resumes, static_cast<int>(first.gameSeconds / 5.0) - 1);
  EXPECT_LE(first.resumes, static_cast<int>(first.gameSeconds / 5.0));
  const Autoplay::Result second = Play(5.0);
  EXPECT_EQ(second.resumes, first.resumes);
  EXPECT_EQ(second.eventLines, first.eventLines);
}

TEST(AutoplayResume, NeverByDefault) {
  const Autoplay::Result result = Play(0.0);
  ASSERT_EQ(result.exitCode, 0) << result.message;
  EXPECT_EQ(result.resumes, 0);
}

}  // namespace
