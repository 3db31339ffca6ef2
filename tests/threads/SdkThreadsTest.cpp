/*
 * Exercises the SDK layers from the main thread and workers at the same time and checks that
 * nothing is lost, doubled or reordered. The timing pushed with a scripted result decides whether
 * its callback runs on a worker or stays held until a pump. Values that a worker writes are
 * atomic, while plain ones belong to the main thread. Tests wait for the workers, or let the
 * stepper's reset join them, before checking the totals.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"
#include "engine/time/MainThreadExecutor.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/ConsentBackend.h"
#include "sdk/ads/ConsentInformation.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "sdk/analytics/RemoteConfig.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/StandIns.h"
#include "tests/sdk/TempDataDir.h"

namespace {

using sdk::Dispatcher;
using sdk::Timing;
namespace analytics = sdk::analytics;
namespace ads = sdk::ads;

// Large enough that the two loops are likely to overlap.
constexpr int kLines = 2000;

// Each name of `prefix 0` .. `prefix n-1` must appear exactly once, in that order.
void ExpectEachOnceInOrder(const std::vector<std::string>& all, const std::string& prefix, int n) {
  std::vector<int> seen;
  for (const auto& text : all) {
    // Entries of the other thread are skipped, so the two sequences may interleave freely while
    // each must keep its own order.
    if (!text.starts_with(prefix)) continue;
    // What follows the prefix is the index: "worker_17" gives 17.
    seen.push_back(std::stoi(text.substr(prefix.size())));
  }
  // Checked first so that seen[i] stays in range below. A failed ASSERT leaves this helper only;
  // the calling test carries on.
  ASSERT_EQ(seen.size(), static_cast<size_t>(n)) << prefix;
  for (int i = 0; i < n; ++i) ASSERT_EQ(seen[i], i) << prefix;
}

TEST(SdkThreads, AWorkerContinuationAndTheMainThreadLogAndReportAtOnce) {
  engine::testing::Stepper stepper;
  analytics::AnalyticsBackend::DependencyCheck().Push({}, Timing::Worker());
  std::atomic<bool> continuationOnWorker{false};
  analytics::Analytics::CheckDependencies([&](const analytics::DependencyResult&) {
    continuationOnWorker = !engine::MainThreadExecutor::IsMainThread();
    for (int i = 0; i < kLines; ++i) {
      engine::Debug::Log("worker " + std::to_string(i));
      analytics::Analytics::LogEvent("worker_" + std::to_string(i));
    }
  });
  // Starts without waiting for the continuation, which may be logging on its worker at the same
  // moment.
  for (int i = 0; i < kLines; ++i) {
    engine::Debug::Log("main " + std::to_string(i));
    analytics::Analytics::LogEvent("main_" + std::to_string(i));
  }
  Dispatcher::WaitForWorkers();

  EXPECT_TRUE(continuationOnWorker);
  std::vector<std::string> lines;
  for (const auto& line : engine::Debug::Lines()) lines.push_back(line.text);
  ExpectEachOnceInOrder(lines, "worker ", kLines);
  ExpectEachOnceInOrder(lines, "main ", kLines);
  auto names = analytics::AnalyticsBackend::EventNames();
  // 2 x 2000 = 4000. The total also catches stray names, which the prefix filter would pass over.
  EXPECT_EQ(names.size(), 2u * kLines);
  ExpectEachOnceInOrder(names, "worker_", kLines);
  ExpectEachOnceInOrder(names, "main_", kLines);
  for (const auto& e : analytics::AnalyticsBackend::Events())
    EXPECT_EQ(e.mainThread, e.name.starts_with("main_")) << e.name;
}

TEST(SdkThreads, TheOutboxKeepsTheOrderInWhichEventsFromBothThreadsWereAccepted) {
  // Declared before the stepper and so destroyed after it: the reset joins any workers while the
  // directory object still exists.
  sdk::testing::TempDataDir data;
  engine::testing::Stepper stepper;
  sdk::StandIns::SetFace(sdk::Face::Default);
  constexpr int kEvents = 500;
  analytics::Analytics::CheckDependencies([](const analytics::DependencyResult&) {
    for (int i = 0; i < kEvents; ++i) analytics::Analytics::LogEvent("worker_" + std::to_string(i));
  });
  for (int i = 0; i < kEvents; ++i) analytics::Analytics::LogEvent("main_" + std::to_string(i));
  Dispatcher::WaitForWorkers();

  std::vector<std::string> outbox;
  for (const auto& line : data.Lines("analytics_outbox.jsonl"))
    outbox.push_back(nlohmann::json::parse(line)["event"]);
  // Comparing the whole lists requires the file and the backend to agree on how the two threads
  // interleaved, which the per-prefix checks below cannot see.
  EXPECT_EQ(outbox, analytics::AnalyticsBackend::EventNames());
  ExpectEachOnceInOrder(outbox, "worker_", kEvents);
  ExpectEachOnceInOrder(outbox, "main_", kEvents);
}

TEST(SdkThreads, RemoteValuesReadOnMainWhileTheChainRunsOnWorkers) {
  engine::testing::Stepper stepper;
  analytics::AnalyticsBackend::SetServerValues({{"Level", int64_t{9}}});
  // All three steps complete on workers, so each callback starts the next step from a worker
  // thread.
  analytics::AnalyticsBackend::SetDefaults().Push(analytics::TaskStatus::Completed,
                                                  Timing::Worker());
  analytics::AnalyticsBackend::Fetch().Push({}, Timing::Worker());
  analytics::AnalyticsBackend::Activate().Push(analytics::TaskStatus::Completed, Timing::Worker());
  analytics::RemoteConfig& config = analytics::RemoteConfig::DefaultInstance();
  // The reading loop below spins on this without stepping a frame, so no part of the chain may
  // depend on one. It ends when activation reports true.
  std::atomic<bool> loaded{false};
  config.SetDefaultsAsync({{"Level", int64_t{1}}}, [&](analytics::TaskStatus) {
    config.FetchAsync(0.0, [&](analytics::TaskStatus) {
      config.ActivateAsync([&](bool activated) { loaded = activated; });
    });
  });
  // Only 0 (nothing yet), 1 (the default) and 9 (the server's) can ever be read.
  std::map<int64_t, int> readings;
  while (!loaded) ++readings[config.GetValue("Level").LongValue()];
  // The flag is set inside the last callback, so a worker may still be finishing when the loop
  // ends.
  Dispatcher::WaitForWorkers();
  for (const auto& [value, count] : readings)
    EXPECT_TRUE(value == 0 || value == 1 || value == 9) << value;
  EXPECT_EQ(config.GetValue("Level").LongValue(), 9);
}

TEST(SdkThreads, HeldConsentAndAdsInitialisationRunOnAWorkerAtTheTestsChosenPoint) {
  engine::testing::Stepper stepper;
  // Both results are held, but the second is not waiting yet: Initialize is called from the
  // consent callback. Each pump therefore finds exactly one piece of work.
  ads::ConsentBackend::Update().Push(std::nullopt, Timing::Held());
  ads::AdsNetwork::Initialization().Push(ads::InitializationStatus::AllReady(), Timing::Held());
  // The toolkit's pattern: the callbacks set flags and post the rest to the main thread.
  std::atomic<bool> concluded{false};
  std::atomic<bool> initialized{false};
  // A plain vector is enough because the push is posted to the main thread, not made on the
  // worker.
  std::vector<std::string> mainSteps;
  ads::ConsentInformation::Update({}, [&](std::optional<ads::FormError>) {
    concluded = true;
    ads::MobileAds::Initialize([&](const ads::InitializationStatus&) {
      initialized = true;
      ads::MobileAds::PostToMainThread([&] { mainSteps.push_back("after initialisation"); });
    });
  });
  // Ten frames show that held work does not become due with time.
  stepper.Step(10);
  EXPECT_FALSE(concluded);
  EXPECT_EQ(Dispatcher::PumpOnWorker(), 1u);
  EXPECT_TRUE(concluded);
  EXPECT_FALSE(initialized);
  EXPECT_EQ(Dispatcher::PumpOnWorker(), 1u);
  EXPECT_TRUE(initialized);
  EXPECT_TRUE(ads::MobileAds::initialized());
  // The worker has only posted this step; it takes the next frame to run it.
  EXPECT_TRUE(mainSteps.empty());
  stepper.Step();
  EXPECT_EQ(mainSteps, (std::vector<std::string>{"after initialisation"}));
}

TEST(SdkThreads, AdsLoadedOnAWorkerReachTheGameOnTheMainThreadInALaterFrame) {
  engine::testing::Stepper stepper;
  ads::MobileAds::SetRaiseAdEventsOnMainThread(true);
  // One fill for each of the twenty loads below, all completing on a worker.
  for (int i = 0; i < 20; ++i) ads::AdsNetwork::QueueFill("unit", {}, Timing::Worker());
  // Atomic because it would be written from a worker if a callback arrived there; arrived relies
  // on the callbacks staying on the main thread.
  std::atomic<int> offMain{0};
  int arrived = 0;
  for (int i = 0; i < 20; ++i) {
    ads::InterstitialAd::Load("unit", {}, [&](std::shared_ptr<ads::InterstitialAd> ad, auto) {
      if (!engine::MainThreadExecutor::IsMainThread()) ++offMain;
      if (ad && ad->CanShow()) ++arrived;
    });
  }
  Dispatcher::WaitForWorkers();
  EXPECT_EQ(arrived, 0) << "posted, not run on the worker";
  // A single frame has to deliver all twenty posted callbacks.
  stepper.Step();
  EXPECT_EQ(arrived, 20);
  EXPECT_EQ(offMain, 0);
}

TEST(SdkThreads, TheDefaultFaceWorkersAreJoinedByTheReset) {
  // Lives outside the scope because the workers may still count while the reset joins them. There
  // is no WaitForWorkers here on purpose: reaching 8 depends on that join alone.
  std::atomic<int> finished{0};
  {
    engine::testing::Stepper stepper;
    sdk::StandIns::SetFace(sdk::Face::Default);
    for (int i = 0; i < 8; ++i) {
      analytics::Analytics::CheckDependencies([&](const analytics::DependencyResult&) {
        for (int j = 0; j < 100; ++j) engine::Debug::Log("busy");
        ++finished;
      });
    }
  }
  EXPECT_EQ(finished, 8);
}

}  // namespace
