#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/AutoplayOptions.h"
#include "tests/scenarios/OnlineAds.h"
#include "tests/sdk/TempDataDir.h"

namespace {

using app::Autoplay;
using app::AutoplayOptions;
using Names = std::vector<std::string>;

Names NamesOf(const Autoplay::Result& result) {
  Names names;
  for (const auto& line : result.eventLines) names.push_back(line.substr(line.find(' ') + 1));
  return names;
}

Autoplay::Result Play(const sdk::testing::TempDataDir& dir, bool offline, int levels) {
  AutoplayOptions options;
  options.levels = levels;
  options.seed = 7;
  options.dataDir = dir.path().string();
  options.offline = offline;
  options.resumeEvery = 20.0;
  return Autoplay::Run(options, nullptr);
}

// The events that follow `at` in the timeline, `count` of them.
Names After(const Names& names, Names::const_iterator at, std::size_t count) {
  const auto end = std::min(names.end(), at + 1 + static_cast<long>(count));
  return Names(at + 1, end);
}

// Online, six main levels from a first install: every interstitial the flow asks for opens and
// closes by itself in the stand-in's default face, with its placement's show event between the
// slot key and its "_showed" (the third win's box, claimed for free, takes Next's place); the
// sixth win's reward box is claimed through a rewarded ad.
TEST(AutoplayAds, OnlineTheInterstitialsAndTheRewardedClaimRunInOrder) {
  sdk::testing::TempDataDir dir;
  const Autoplay::Result result = Play(dir, false, 6);
  ASSERT_EQ(result.exitCode, 0) << result.message;
  const Names names = NamesOf(result);

  int interstitials = 0;
  for (auto at = names.begin(); at != names.end(); ++at) {
    if (*at != "interstitial_call" || at + 1 == names.end()) continue;
    if (at + 2 >= names.end()) break;  // the last Next ends the run
    ++interstitials;
    EXPECT_EQ(After(names, at, 2), (Names{"online_interstitial_call", "main_interstitial"}));
  }
  EXPECT_GE(interstitials, 3);
  for (const char* level : {"level_2", "level_4", "level_5"}) {
    const std::string call = std::string(level) + "_win_int_call";
    const std::string show = std::string(level) + "_win_int_show";
    EXPECT_TRUE(onlineads::InOrder(
        names, {call, "interstitial_call", "online_interstitial_call", "main_interstitial", show,
                "main_interstitial_showed", "main_interstitial_close"}))
        << level;
  }
  EXPECT_TRUE(onlineads::InOrder(
      names, {"level_6 _reward_panel_visit", "level_6_rvd_click", "Game_RVD_Online_Click",
              "Game_RVD_Online_Unq_Click", "rewarded_click", "rewarded_available",
              "online_rewarded_click", "level_6_rvd_showed", "level_6_rvd_received"}));
  EXPECT_EQ(onlineads::Count(names, "main_interstitial_failed"), 0);
}

// Without a device network an interstitial logs its two call events and nothing more, until
// the no-internet popup of level 4 has autoplay switch the network on.
TEST(AutoplayAds, OfflineAnInterstitialLogsOnlyItsTwoCalls) {
  sdk::testing::TempDataDir dir;
  const Autoplay::Result result = Play(dir, true, 4);
  ASSERT_EQ(result.exitCode, 0) << result.message;
  const Names names = NamesOf(result);
  const auto online = std::find(names.begin(), names.end(), "level_4_no_internet_visit");
  ASSERT_NE(online, names.end());
  const Names offline(names.begin(), online);
  EXPECT_GE(onlineads::Count(offline, "interstitial_call"), 1);
  for (auto at = offline.begin(); at != offline.end(); ++at)
    if (*at == "interstitial_call") {
      ASSERT_NE(at + 1, offline.end());
      EXPECT_EQ(*(at + 1), "offline_interstitial_call");
    }
  for (const char* none : {"main_interstitial", "online_interstitial_call",
                           "main_interstitial_not_available", "main_interstitial_showed"})
    EXPECT_EQ(onlineads::Count(offline, none), 0) << none;
}

// The consent and ads SDKs answer on workers, yet the ads come at the same frames every run.
TEST(AutoplayAds, TheSameSeedOnlineGivesTheSameAdTimeline) {
  sdk::testing::TempDataDir first;
  sdk::testing::TempDataDir second;
  const Autoplay::Result a = Play(first, false, 3);
  const Autoplay::Result b = Play(second, false, 3);
  ASSERT_EQ(a.exitCode, 0) << a.message;
  ASSERT_EQ(b.exitCode, 0) << b.message;
  EXPECT_EQ(a.eventLines, b.eventLines);
}

}  // namespace
