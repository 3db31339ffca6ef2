/*
 * Tests how the manager queues, sends or drops analytics calls depending on its dependency check.
 * Holding the check keeps the manager uninitialised, and pumping the dispatcher on a worker
 * delivers the result, which on success also flushes queued events from that worker. Main-thread
 * steps then let the remaining work settle before the backend's events are compared. Other cases
 * cover development builds, failed checks, a duplicate manager and a manager destroyed before its
 * check completes.
 */
#include "game/Firebase/FirebaseManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "sdk/common/Dispatcher.h"
#include "sdk/common/Journal.h"
#include "tests/game/Firebase/FirebaseTestSupport.h"

namespace {

using namespace firebase_test;
using engine::LogType;
using sdk::analytics::AnalyticsBackend;
using sdk::analytics::DependencyStatus;
using sdk::analytics::TaskStatus;

class FirebaseManagerTest : public ::testing::Test {
 protected:
  Services services;
};

TEST_F(FirebaseManagerTest, EventsLoggedBeforeTheSdkIsReadyAreSentInOrderOnceAheadOfLaterOnes) {
  HoldDependencyCheck();
  FirebaseManager& manager = MakeManager();
  ASSERT_EQ(FirebaseManager::Main.get(), &manager);
  manager.LogEvent("start_click");
  manager.LogEvent("level_1_start");
  manager.LogEvent("level_1_start");
  services.stepper.Step(3);
  EXPECT_TRUE(AnalyticsBackend::EventNames().empty());
  // Repeated names are not merged: two identical starts and the click make three entries.
  EXPECT_EQ(manager.OfflineEventCount(), 3u);
  EXPECT_FALSE(manager.Initialized());
  EXPECT_TRUE(HasLine(LogType::Log, "Logging Firebase event start_click"));

  // Exactly one callback was waiting, the dependency check, and running it both initialises the
  // manager and empties the queue.
  ASSERT_EQ(sdk::Dispatcher::PumpOnWorker(), 1u);
  EXPECT_TRUE(manager.Initialized());
  EXPECT_EQ(manager.OfflineEventCount(), 0u);
  EXPECT_TRUE(HasLine(LogType::Log, "Firebase Initialized"));
  manager.LogEvent("level_1_win");
  services.stepper.Step(5);

  EXPECT_EQ(AnalyticsBackend::EventNames(),
            (Names{"start_click", "level_1_start", "level_1_start", "level_1_win"}));
  const auto events = AnalyticsBackend::Events();
  EXPECT_FALSE(events[0].mainThread) << "the queue is sent by the SDK's worker";
  EXPECT_TRUE(events[3].mainThread);
  EXPECT_TRUE(JournalHas("analytics", "SetCollectionEnabled: on"));
}

// The worker flushes the queue while the main thread goes on logging. An event logged in that
// moment must go behind the queued ones, whichever thread ends up sending it.
TEST_F(FirebaseManagerTest, AnEventLoggedWhileTheWorkerSendsTheQueueIsNeitherLostNorDoubled) {
  HoldDependencyCheck();
  FirebaseManager& manager = MakeManager();
  Names logged;
  // Twenty queued events give the flush some length, so that live events have a chance to overlap
  // with it.
  for (int i = 0; i < 20; ++i) {
    logged.push_back("queued_" + std::to_string(i));
    manager.LogEvent(logged.back());
  }
  std::thread worker([] { sdk::Dispatcher::Pump(); });
  // Keep logging from the main thread while the worker flushes, and a little after.
  int afterReady = 0;
  // The loop ends after five passes that saw the manager ready. The upper limit keeps it from
  // spinning forever if that does not happen, and the Initialized check after the join then fails.
  for (int i = 0; afterReady < 5 && i < 1000000; ++i) {
    if (manager.Initialized()) ++afterReady;
    logged.push_back("live_" + std::to_string(i));
    manager.LogEvent(logged.back());
  }
  worker.join();
  EXPECT_TRUE(manager.Initialized());
  // Comparing the whole list catches a lost, doubled or reordered event in one check. Only the
  // main thread writes to logged, so it needs no lock.
  EXPECT_EQ(AnalyticsBackend::EventNames(), logged);
}

TEST_F(FirebaseManagerTest, DevelopmentBuildWritesTheConsoleLineOnlyBeforeAndAfterInitialisation) {
  engine::Application::SetDevelopmentBuild(true);
  HoldDependencyCheck();
  FirebaseManager& manager = MakeManager();
  auto& sender = engine::GameObject::Create("WinPanel");
  manager.LogEvent("level_1_win", &sender);
  EXPECT_TRUE(HasLine(LogType::Log, "Logging Firebase event level_1_win by WinPanel"));
  // In a development build the event is not even queued, so nothing is waiting to be sent when
  // initialisation succeeds.
  EXPECT_EQ(manager.OfflineEventCount(), 0u);

  sdk::Dispatcher::PumpOnWorker();
  ASSERT_TRUE(manager.Initialized());
  manager.LogEvent("level_2_start");
  manager.SetScreen("Shop", &sender);
  services.stepper.Step(5);
  EXPECT_TRUE(HasLine(LogType::Log, "Logging Firebase event level_2_start"));
  EXPECT_TRUE(HasLine(LogType::Log, "Setting Firebase screen Shop by WinPanel"));
  EXPECT_EQ(manager.OfflineEventCount(), 0u);
  EXPECT_TRUE(AnalyticsBackend::EventNames().empty());
}

TEST(FirebaseManagerCases, AFailedOrSilentDependencyCheckKeepsQueuingAndLeavesRemoteReadsEmpty) {
  struct Case {
    TaskStatus task;
    DependencyStatus status;
    const char* warning;  // nullptr: nothing logged
  };
  // A completed check with missing dependencies is reported by its status. A faulted task is not,
  // and its Available status must not be taken as success.
  const Case cases[] = {
      {TaskStatus::Completed, DependencyStatus::Missing,
       "Could not resolve all Firebase dependencies: Missing"},
      {TaskStatus::Faulted, DependencyStatus::Available, nullptr},
  };
  for (const Case& c : cases) {
    Services services;
    HoldDependencyCheck(c.status, c.task);
    FirebaseManager& manager =
        MakeManager({{"AllAds", "true", FirebaseManager::DefaultValue::ValueType::Bool}});
    manager.LogEvent("before");
    sdk::Dispatcher::PumpOnWorker();
    // One event before and one after the failed check show that queuing continues, which gives the
    // count of 2 below.
    manager.LogEvent("after");
    services.stepper.Step(10);

    SCOPED_TRACE(c.warning ? c.warning : "no status");
    EXPECT_EQ(c.warning != nullptr, CountLines("Could not resolve") == 1);
    if (c.warning) {
      EXPECT_TRUE(HasLine(LogType::Warning, c.warning));
    }
    EXPECT_FALSE(engine::Debug::Contains("Firebase Initialized"));
    EXPECT_FALSE(manager.Initialized());
    EXPECT_FALSE(manager.dataLoaded());
    EXPECT_EQ(manager.OfflineEventCount(), 2u);
    EXPECT_TRUE(AnalyticsBackend::EventNames().empty());
    EXPECT_EQ(sdk::Journal::Count("remoteconfig", "SetDefaultsAsync"), 0u);

    EXPECT_FALSE(manager.GetBool("AllAds"));
    EXPECT_EQ(manager.GetLong("AllAds"), 0);
    EXPECT_EQ(manager.GetString("AllAds"), "");
    EXPECT_EQ(manager.GetDouble("AllAds"), 0.0);
    // Before initialisation a list read is empty, unlike a missing key afterwards, which gives one
    // empty piece.
    EXPECT_TRUE(manager.GetStrings("AllAds").empty());
    EXPECT_EQ(CountLines("Could not fetch Value"), 0) << "the Get forms log nothing";

    // The outputs start with non-default values to show that a failed Try read overwrites them:
    // true becomes false, 9 becomes 0 and the list is emptied.
    bool flag = true;
    int64_t number = 9;
    std::vector<std::string> pieces{"x"};
    EXPECT_FALSE(manager.TryGetBool("AllAds", flag));
    EXPECT_FALSE(manager.TryGetLong("InterstitialTimer", number));
    EXPECT_FALSE(manager.TryGetStrings("AllAds", pieces));
    EXPECT_FALSE(flag);
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(pieces.empty());
    EXPECT_TRUE(HasLine(LogType::Warning,
                        "Could not fetch Value for InterstitialTimer, Remote Config not yet "
                        "initialized."));
    // TryGetBool and TryGetStrings each warn once about AllAds; the third warning names
    // InterstitialTimer.
    EXPECT_EQ(CountLines("Could not fetch Value for AllAds"), 2);
  }
}

TEST_F(FirebaseManagerTest, ASecondManagerDestroysItsOwnObjectAndLeavesTheFirstUntouched) {
  HoldDependencyCheck();
  FirebaseManager& first = MakeManager({}, "Services");
  first.LogEvent("start_click");
  FirebaseManager& second = MakeManager({}, "Services (copy)");
  // The handle is taken before the step, because afterwards the reference named second no longer
  // refers to a live object.
  engine::Ref<engine::GameObject> copy(&second.gameObject());
  services.stepper.Step();
  EXPECT_FALSE(copy) << "the copy's object is gone";
  EXPECT_EQ(FirebaseManager::Main.get(), &first);
  EXPECT_EQ(first.OfflineEventCount(), 1u);
  // A count of one shows that the copy gave up before starting a dependency check of its own.
  EXPECT_EQ(sdk::Journal::Count("analytics", "CheckDependencies"), 1u);

  sdk::Dispatcher::PumpOnWorker();
  EXPECT_TRUE(first.Initialized());
  EXPECT_EQ(AnalyticsBackend::EventNames(), (Names{"start_click"}));
}

// Screen views are treated differently from events: an early event waits in the queue, while an
// early screen view is discarded with a warning.
TEST_F(FirebaseManagerTest, ScreenViewIsDroppedBeforeInitialisationAndSentAfter) {
  HoldDependencyCheck();
  FirebaseManager& manager = MakeManager();
  auto& menu = engine::GameObject::Create("MenuPanel");
  manager.SetScreen("Menu", &menu);
  EXPECT_TRUE(
      HasLine(LogType::Warning, "Could not set Screen name, Firebase not yet initialized.Menu"));

  sdk::Dispatcher::PumpOnWorker();
  manager.SetScreen("Shop", &menu);
  services.stepper.Step(5);
  EXPECT_TRUE(HasLine(LogType::Log, "Setting Firebase screen Shop by MenuPanel"));
  const auto events = AnalyticsBackend::Events();
  ASSERT_EQ(events.size(), 1u) << "the early screen view is not queued";
  EXPECT_EQ(events[0].name, "screen_view");
  ASSERT_EQ(events[0].parameters.size(), 1u);
  EXPECT_EQ(events[0].parameters[0],
            (sdk::analytics::Parameter{"screen_name", std::string("Shop")}));
}

TEST(FirebaseManagerCases, AppInstanceIdIsPublishedOrItsFailureLogged) {
  for (const bool succeeds : {true, false}) {
    Services services;
    // The failure is scripted before the manager exists so that it answers the manager's own
    // request. Its text, "ignored", must not surface as the ID.
    if (!succeeds) AnalyticsBackend::AppInstanceId().Push({TaskStatus::Faulted, "ignored"});
    FirebaseManager& manager = MakeManager();
    services.stepper.Step(3);
    ASSERT_TRUE(manager.Initialized());
    if (succeeds) {
      EXPECT_EQ(manager.Firebase_Instance_ID(), "scripted-app-instance");
      EXPECT_TRUE(HasLine(LogType::Log, "Firebase App Instance ID: scripted-app-instance"));
    } else {
      EXPECT_EQ(manager.Firebase_Instance_ID(), "");
      EXPECT_TRUE(HasLine(LogType::Log, "Failed to get Firebase App Instance ID."));
    }
  }
}

TEST_F(FirebaseManagerTest, ALateCompletionAfterTheManagerIsGoneDoesNothing) {
  HoldDependencyCheck();
  FirebaseManager& manager = MakeManager();
  manager.LogEvent("start_click");
  // The check is still pending when the manager is destroyed, so its completion runs without an
  // owner. It must not touch the dead manager, and the queued start_click is gone with it.
  engine::DestroyImmediate(&manager.gameObject());
  sdk::Dispatcher::PumpOnWorker();
  services.stepper.Step(5);
  EXPECT_FALSE(engine::Debug::Contains("Firebase Initialized"));
  EXPECT_TRUE(AnalyticsBackend::EventNames().empty());
}

}  // namespace
