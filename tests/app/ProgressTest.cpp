/*
 * Feeds Progress made-up wall times and reads what it prints from a string stream, so no test has
 * to wait for real time.
 */
#include "app/Progress.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace app {
namespace {

// Counts line ends, so a last line without one is not counted.
int Lines(const std::string& text) {
  int lines = 0;
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST(ProgressTest, ALineEveryIntervalOfWallTimeAndNoneBetween) {
  std::ostringstream out;
  Progress progress(&out, 10.0);
  progress.Tick(0.0, 0, 100, 0.0);
  progress.Tick(9.99, 0, 100, 300.0);
  EXPECT_EQ(out.str(), "");
  progress.Tick(10.0, 12, 100, 345.4);
  EXPECT_EQ(out.str(), "autoplay: 12 of 100 levels won, game time 345 s, wall time 10 s\n");
  progress.Tick(19.0, 13, 100, 600.0);
  EXPECT_EQ(Lines(out.str()), 1);
  // A long frame skips the beats it missed instead of printing them all at once.
  progress.Tick(45.0, 20, 100, 900.0);
  // The beats stay on multiples of the interval: after the line at 45 the next is due at 50, not
  // 55, so 49 is silent and 50 prints.
  progress.Tick(49.0, 20, 100, 910.0);
  EXPECT_EQ(Lines(out.str()), 2);
  progress.Tick(50.0, 21, 100, 920.0);
  EXPECT_EQ(Lines(out.str()), 3);
}

TEST(ProgressTest, SilentWithoutAConsoleOrAnInterval) {
  std::ostringstream out;
  Progress never(&out, 0.0);
  never.Tick(1000.0, 1, 2, 50.0);
  Progress nowhere(nullptr, 10.0);
  nowhere.Tick(1000.0, 1, 2, 50.0);
  EXPECT_EQ(out.str(), "");
  EXPECT_TRUE(never.silent());
  EXPECT_TRUE(nowhere.silent());
  EXPECT_FALSE(Progress(&out, 10.0).silent());
}

}  // namespace
}  // namespace app
