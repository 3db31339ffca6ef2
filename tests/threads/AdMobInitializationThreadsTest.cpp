/*
 * Runs the ad manager's start on the SDK's default face, where consent and initialization finish
 * on workers while the main thread steps frames. One test follows the start through to its
 * listeners, the other destroys the manager while a completion is still on its way.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/platform/Settings.h"
#include "engine/time/Time.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/StandIns.h"
#include "tests/game/AdMob/AdMobTestSupport.h"
#include "tests/sdk/TempDataDir.h"

namespace {

using namespace admob_test;

// The default face answers consent and the SDK's start on worker threads.
TEST(AdMobInitializationThreads, ConsentAndTheSdkStartOnWorkersWhileTheMainThreadPolls) {
  sdk::testing::TempDataDir data;
  engine::testing::Stepper stepper(0.1);
  engine::Settings::LoadFromText(R"({"consent": {"required": true, "formSeconds": 1}})", "test");
  sdk::StandIns::SetFace(sdk::Face::Default);
  Toolkit kit = Toolkit::Build();
  bool listRan = false;
  kit.consent->_onInitializedEvents.push_back({0.5f, {}});
  kit.consent->_onInitializedEvents[0].Action.AddListener([&] { listRan = true; });
  SetOnline(true);
  const bool started = stepper.StepUntil(
      [&] {
        // Waiting before each check lets the workers finish their part of the frame, so the result
        // does not hang on thread scheduling.
        sdk::Dispatcher::WaitForWorkers();
        return listRan;
      },
      10.0);
  ASSERT_TRUE(started);
  EXPECT_TRUE(kit.manager->CanShowAd());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(CountLine("Consent Gathered Successfully!"), 1);
  EXPECT_EQ(CountLine("Initializing Admob..."), 1);
}

TEST(AdMobInitializationThreads, ACompletionThatOutlivesTheToolkitTouchesNothingOfIt) {
  sdk::testing::TempDataDir data;
  engine::testing::Stepper stepper;
  sdk::StandIns::SetFace(sdk::Face::Default);
  Toolkit kit = Toolkit::Build();
  SetOnline(true);
  stepper.Step();  // the consent update is on its way to a worker
  // Destroyed at once, with the completion pending; the wait and the frames after it give that
  // completion every chance to reach the dead object.
  engine::DestroyImmediate(&kit.manager->gameObject());
  sdk::Dispatcher::WaitForWorkers();
  stepper.Step(5);
  EXPECT_FALSE(AdManager::Main);
}

}  // namespace
