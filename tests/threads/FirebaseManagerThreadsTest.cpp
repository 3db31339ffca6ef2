/*
 * Runs the FirebaseManager's start-up chain on other threads while the main thread logs events and
 * reads values, then checks that each event arrived once and in call order. The dependency check
 * is held until a thread owned by the test pumps it; the later steps complete on workers. Events
 * logged before that point have to be queued, and those logged during and after it must not
 * overtake them.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Stepper.h"
#include "game/Firebase/FirebaseManager.h"
#include "sdk/analytics/AnalyticsBackend.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/Timing.h"

namespace {

using CorvaneAssets::Firebase::FirebaseManager;
using sdk::Dispatcher;
using sdk::Timing;
namespace analytics = sdk::analytics;

// The dependency check completes on a thread of the test's own while the main thread keeps
// logging and reading; the rest of the chain runs on the SDK's worker pool.
TEST(FirebaseManagerThreads, TheWorkerFlushAndMainThreadEventsShareTheQueueSafely) {
  engine::testing::Stepper stepper;
  // Held so that the chain cannot get past this step before the pump, which ensures that the first
  // fifty events are logged ahead of it.
  analytics::AnalyticsBackend::DependencyCheck().Push({}, Timing::Held());
  analytics::AnalyticsBackend::AppInstanceId().Push({analytics::TaskStatus::Completed, "id-7"},
                                                    Timing::Worker());
  analytics::AnalyticsBackend::SetDefaults().Push(analytics::TaskStatus::Completed,
                                                  Timing::Worker());
  analytics::AnalyticsBackend::Fetch().Push(analytics::FetchResult{}, Timing::Worker());
  analytics::AnalyticsBackend::Activate().Push(analytics::TaskStatus::Completed, Timing::Worker());
  analytics::AnalyticsBackend::SetServerValues({{"InterstitialTimer", int64_t{45}}});

  auto& object = engine::GameObject::Create("Services");
  // Kept inactive until _defaultValues is filled, so the manager is activated with its defaults
  // already in place.
  object.SetActive(false);
  auto& manager = object.AddComponent<FirebaseManager>();
  manager._defaultValues = {
      {"InterstitialTimer", "30", FirebaseManager::DefaultValue::ValueType::Long}};
  object.SetActive(true);

  // Touched by the main thread alone, so it needs no lock and gives the expected order.
  std::vector<std::string> logged;
  auto log = [&](const std::string& name) {
    logged.push_back(name);
    manager.LogEvent(name);
  };
  for (int i = 0; i < 50; ++i) log("queued_" + std::to_string(i));

  std::thread worker([] { Dispatcher::Pump(); });
  int64_t lastRead = 0;
  int afterLoaded = 0;
  // Goes on until dataLoaded() has been true five times, so that some events are also logged after
  // loading. The bound of 200000 ends the loop if loading never happens.
  for (int i = 0; afterLoaded < 5 && i < 200000; ++i) {
    if (manager.dataLoaded()) ++afterLoaded;
    log("live_" + std::to_string(i));
    lastRead = manager.GetLong("InterstitialTimer");
    // 0 is read before any value exists, 30 comes from the default text "30" typed as Long, and 45
    // is the server's value.
    EXPECT_TRUE(lastRead == 0 || lastRead == 30 || lastRead == 45) << lastRead;
    manager.Firebase_Instance_ID();
  }
  // Joined before waiting for the workers: the pump may still be starting work on them, and a wait
  // made earlier could return too soon.
  worker.join();
  Dispatcher::WaitForWorkers();

  EXPECT_EQ(analytics::AnalyticsBackend::EventNames(), logged) << "each once, in call order";
  EXPECT_TRUE(manager.Initialized());
  EXPECT_TRUE(manager.dataLoaded());
  EXPECT_EQ(manager.GetLong("InterstitialTimer"), 45);
  EXPECT_EQ(manager.Firebase_Instance_ID(), "id-7");
}

}  // namespace
