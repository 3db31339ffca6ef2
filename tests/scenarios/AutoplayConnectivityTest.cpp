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

// The connectivity twins among the event lines ("<seconds> level_1_win_on" ...).
std::vector<std::string> Twins(const Autoplay::Result& result, const std::string& suffix) {
  std::vector<std::string> twins;
  for (const auto& line : result.eventLines)
    if (line.ends_with(suffix)) twins.push_back(line.substr(line.find(' ') + 1));
  return twins;
}

bool Has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

Autoplay::Result Play(bool offline, int levels = 1) {
  sdk::testing::TempDataDir dir;
  AutoplayOptions options;
  options.levels = levels;
  options.seed = 5;
  options.dataDir = dir.path().string();
  options.offline = offline;
  return Autoplay::Run(options, nullptr);
}

// Online by default: the probe fetches autoplay's own page through the real web request path,
// so the level's splits are the online ones.
TEST(AutoplayConnectivity, OnlineByDefaultEverySplitIsOnline) {
  const Autoplay::Result result = Play(false);
  ASSERT_EQ(result.exitCode, 0) << result.message;
  const auto online = Twins(result, "_on");
  EXPECT_TRUE(Has(online, "level_1_start_on"));
  EXPECT_TRUE(Has(online, "level_1_win_on"));
  EXPECT_EQ(Twins(result, "_of"), std::vector<std::string>{});
}

TEST(AutoplayConnectivity, OfflineEverySplitIsOffline) {
  const Autoplay::Result result = Play(true);
  ASSERT_EQ(result.exitCode, 0) << result.message;
  const auto offline = Twins(result, "_of");
  EXPECT_TRUE(Has(offline, "level_1_start_of"));
  EXPECT_TRUE(Has(offline, "level_1_win_of"));
  EXPECT_EQ(Twins(result, "_on"), std::vector<std::string>{});
}

// The probe's answers come from a worker thread, yet they land in the same frames every run.
TEST(AutoplayConnectivity, TheSameSeedOnlineGivesTheSameTimeline) {
  const Autoplay::Result first = Play(false);
  const Autoplay::Result second = Play(false);
  ASSERT_EQ(first.exitCode, 0) << first.message;
  ASSERT_EQ(second.exitCode, 0) << second.message;
  EXPECT_EQ(first.eventLines, second.eventLines);
  EXPECT_EQ(first.gameSeconds, second.gameSeconds);
}

// Main level 4 asks for a connection: the player switches the network on after a while, the
// probe reaches autoplay's own page, the popup goes and the run plays on online.
TEST(AutoplayConnectivity, OfflineTheLevelFourPopupIsPassedByGoingOnlineAndTheRunWins) {
  const Autoplay::Result first = Play(true, 6);
  ASSERT_EQ(first.exitCode, 0) << first.message;
  EXPECT_EQ(first.levelsWon, 6);
  std::vector<std::string> names;
  for (const auto& line : first.eventLines) names.push_back(line.substr(line.find(' ') + 1));
  const auto popup = std::find(names.begin(), names.end(), "level_4_no_internet_visit");
  ASSERT_NE(popup, names.end());
  const auto twins = [](auto from, auto to, const std::string& suffix) {
    return std::count_if(from, to, [&suffix](const std::string& n) { return n.ends_with(suffix); });
  };
  EXPECT_GT(twins(names.begin(), popup, "_of"), 0);
  EXPECT_EQ(twins(names.begin(), popup, "_on"), 0) << "offline up to the popup";
  EXPECT_GT(twins(popup, names.end(), "_on"), 0);
  EXPECT_EQ(twins(popup, names.end(), "_of"), 0) << "online from then on";
  EXPECT_FALSE(Has(names, "level_6_no_internet_visit")) << "level 6 finds the phone online";
  EXPECT_LT(popup - names.begin(),
            std::find(names.begin(), names.end(), "level_4_start") - names.begin());

  const Autoplay::Result second = Play(true, 6);
  ASSERT_EQ(second.exitCode, 0) << second.message;
  EXPECT_EQ(first.eventLines, second.eventLines);
  EXPECT_EQ(first.gameSeconds, second.gameSeconds);
}

}  // namespace
