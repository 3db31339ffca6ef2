#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "engine/core/GameObject.h"
#include "game/revenue/GameAnalyticsManager.h"
#include "sdk/attribution/AttributionBackend.h"
#include "sdk/common/Journal.h"
#include "sdk/gameanalytics/GameAnalyticsBackend.h"
#include "tests/game/AdMob/AdMobTestSupport.h"

namespace admob_test {

// Paid events end in both revenue reporters. Each test first sends one probe ad of its own
// format through them, so a reporter that records nothing fails here rather than in every test.
class PaidReporters : public ::testing::Test {
 protected:
  PaidReporters() {
    auto& object = engine::GameObject::Create("GameAnalytics");
    GameAnalyticsManager::instance = &object.AddComponent<GameAnalyticsManager>();
  }

  void SetUp() override {
    Probe();
    ASSERT_FALSE(sdk::attribution::AttributionBackend::Impressions().empty());
    ASSERT_GT(sdk::gameanalytics::GameAnalyticsBackend::SubscribedAds(), 0u);
    probeImpressions = sdk::attribution::AttributionBackend::Impressions().size();
    sdk::Journal::Clear();
  }

  // Reports one impression of the fixture's format to both reporters.
  virtual void Probe() = 0;

  // The position of the first journal entry of that stand-in and call, or -1.
  static int Position(const std::string& sdkName, const std::string& call) {
    const auto entries = sdk::Journal::Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
      if (entries[i].sdk == sdkName && entries[i].call == call) return static_cast<int>(i);
    return -1;
  }

  OnlineToolkit toolkit;
  std::size_t probeImpressions = 0;
};

}  // namespace admob_test
