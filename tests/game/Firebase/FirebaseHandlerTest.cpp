/*
 * Checks that a handler passes on one event or one screen name per Connect and logs a warning when
 * asked to send without a connection. The fixture first brings the shared FirebaseManager to its
 * initialised state, so accepted calls reach the recorded analytics backend instead of the offline
 * queue.
 */
#include "game/Firebase/FirebaseHandler.h"

#include <gtest/gtest.h>

#include "sdk/common/Dispatcher.h"
#include "tests/game/Firebase/FirebaseTestSupport.h"

namespace {

using namespace firebase_test;
using CorvaneAssets::Firebase::FirebaseHandler;
using engine::LogType;
using sdk::analytics::AnalyticsBackend;

class FirebaseHandlerTest : public ::testing::Test {
 protected:
  FirebaseHandlerTest() {
    MakeManager();
    services.stepper.Step(2);  // the standing dependency check succeeds
  }

  FirebaseHandler& MakeHandler() {
    return engine::GameObject::Create("ShopButton").AddComponent<FirebaseHandler>();
  }

  Services services;
};

TEST_F(FirebaseHandlerTest, EachConnectServesExactlyOneEvent) {
  ASSERT_TRUE(FirebaseManager::Main->Initialized());
  FirebaseHandler& handler = MakeHandler();
  auto& sender = engine::GameObject::Create("StoreBtn");
  handler.Connect(&sender);
  handler.LogEvent("store_click");
  // The first LogEvent used up the connection, so this one is refused. The warning names the
  // handler's object, ShopButton, while the success line names the sender, StoreBtn.
  handler.LogEvent("store_click_again");
  EXPECT_EQ(AnalyticsBackend::EventNames(), (Names{"store_click"}));
  EXPECT_TRUE(HasLine(LogType::Log, "Logging Firebase event store_click by StoreBtn"));
  EXPECT_TRUE(HasLine(LogType::Warning,
                      "Logging Firebase Event through FirebaseHandler on ShopButton requires a "
                      "Connection to be Established first"));
}

TEST_F(FirebaseHandlerTest, EachConnectServesExactlyOneScreenAndADestroyedSenderCountsAsNone) {
  FirebaseHandler& handler = MakeHandler();
  auto& sender = engine::GameObject::Create("SettingsPanel");
  handler.Connect(&sender);
  handler.SetScreen("Settings");
  handler.SetScreen("Settings");
  auto& gone = engine::GameObject::Create("Gone");
  handler.Connect(&gone);
  // The sender is alive at Connect and gone by LogEvent, so the handler has to judge the
  // connection at the time of sending.
  engine::DestroyImmediate(&gone);
  handler.LogEvent("never_sent");

  const auto events = AnalyticsBackend::Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "screen_view");
  EXPECT_EQ(CountLines("Setting Firebase Screen through FirebaseHandler on ShopButton requires a "
                       "Connection to be Established first"),
            1);
  EXPECT_EQ(CountLines("Logging Firebase Event through FirebaseHandler on ShopButton"), 1);
}

}  // namespace
