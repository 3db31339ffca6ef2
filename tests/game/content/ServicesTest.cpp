/*
 * Builds the shipped services object from settings text and checks what runs on it while a stepper
 * drives game time. The settings have to be loaded before the services are built, because the
 * probe address and the attribution key come from them. The probe goes to a real loopback server,
 * so the test alternates waiting for the HTTP workers with stepping frames, and then steps on past
 * the start delay of each SDK in turn.
 */
#include "content/scenes/Services.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"
#include "engine/platform/http/HttpWorkers.h"
#include "engine/testing/Stepper.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "game/revenue/GameAnalyticsManager.h"
#include "game/revenue/SolarEngineManager.h"
#include "sdk/attribution/AttributionBackend.h"
#include "sdk/gameanalytics/GameAnalyticsBackend.h"
#include "tests/engine/platform/http/LoopbackServer.h"

namespace {

using CorvaneAssets::Networking::ConnectionDetector;

constexpr const char* kAppKey = "AK-services-0c7d";

// The shipped services take the probe page and the attribution key from the settings, probe
// that page, and start both measurement SDKs on their own clocks.
TEST(Services, TheDetectorAndTheReportersRunFromTheSettings) {
  engine::testing::Stepper stepper(0.02);
  LoopbackServer server;
  engine::Settings::LoadFromText(R"({"probeUrl": ")" + server.Url("/ok") +
                                     R"(", "sdkKeys": {"attributionAppKey": ")" + kAppKey +
                                     R"("}})",
                                 "settings.json");
  engine::GameObject& services = content::BuildServices();

  ASSERT_TRUE(ConnectionDetector::Main);
  EXPECT_EQ(&ConnectionDetector::Main->gameObject(), &services);
  EXPECT_EQ(ConnectionDetector::Main->_probeUrl, server.Url("/ok"));
  EXPECT_GT(ConnectionDetector::Main->_networkCheckDelay, 0.0f);
  ASSERT_TRUE(GameAnalyticsManager::instance);
  EXPECT_EQ(&GameAnalyticsManager::instance->gameObject(), &services);
  ASSERT_NE(services.GetComponent<Mirthwood::MMP::SolarEngineManager>(), nullptr);

  for (int i = 0; i < 3; ++i) {
    // The request runs outside game time, so stepping alone could finish before the server has
    // answered; each round first lets the workers finish and then gives the game a frame to act on
    // it.
    engine::HttpWorkers::WaitUntilIdle();
    stepper.Step();
  }
  EXPECT_TRUE(ConnectionDetector::Main->Available());
  EXPECT_EQ(server.requests(), 1);

  // With 0.02 s frames, the three steps above and this wait come to about 1.16 s: past the
  // one-second attribution delay and short of the two-second game-analytics delay. The later 1.0 s
  // brings the total to about 2.16 s.
  stepper.StepFor(1.1);
  EXPECT_EQ(sdk::attribution::AttributionBackend::initializeCalls(), 1);
  EXPECT_TRUE(sdk::attribution::AttributionBackend::AppKeyMatches(kAppKey));
  EXPECT_EQ(sdk::gameanalytics::GameAnalyticsBackend::initializeCalls(), 0);
  stepper.StepFor(1.0);
  EXPECT_EQ(sdk::gameanalytics::GameAnalyticsBackend::initializeCalls(), 1);
  EXPECT_FALSE(engine::Debug::Contains(kAppKey));
}

}  // namespace
