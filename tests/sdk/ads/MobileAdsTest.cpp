/*
 * Starts the ads SDK and checks when it counts as initialised and on which thread its completion
 * runs. Two tests script the answer and step frames; the third uses the default face, where the
 * completion comes on a worker and has to post work back to the main thread.
 */
#include "sdk/ads/MobileAds.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/testing/Stepper.h"
#include "engine/time/MainThreadExecutor.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/common/Dispatcher.h"
#include "sdk/common/StandIns.h"

namespace sdk::ads {
namespace {

TEST(MobileAds, InitialisationReportsEveryAdapterInOrder) {
  engine::testing::Stepper stepper;
  // The second adapter is not ready, yet initialisation as a whole still succeeds and reports
  // both.
  AdsNetwork::Initialization().Push(
      {{{"first", AdapterState::Ready, "", 1}, {"second", AdapterState::NotReady, "timeout", 9}}});
  std::vector<std::string> adapters;
  MobileAds::Initialize([&](const InitializationStatus& status) {
    for (const auto& a : status.adapters)
      adapters.push_back(a.name + (a.state == AdapterState::Ready ? " ready" : " not ready"));
  });
  EXPECT_FALSE(MobileAds::initialized());
  stepper.Step();
  EXPECT_TRUE(MobileAds::initialized());
  EXPECT_EQ(adapters, (std::vector<std::string>{"first ready", "second not ready"}));
}

TEST(MobileAds, AnInitialisationThatNeverAnswers) {
  engine::testing::Stepper stepper;
  // Silence is the standing answer here, so it holds for any number of calls and not just the next
  // one.
  AdsNetwork::Initialization().SetStandingNoAnswer();
  bool answered = false;
  MobileAds::Initialize([&](const InitializationStatus&) { answered = true; });
  stepper.Step(50);
  EXPECT_FALSE(answered);
  EXPECT_FALSE(MobileAds::initialized());
}

TEST(MobileAds, TheDefaultFaceInitialisesOnAWorkerAndItsExecutorBringsWorkBackToMain) {
  engine::testing::Stepper stepper;
  StandIns::SetFace(Face::Default);
  // An empty optional means the callback has not run, which a plain false could not tell apart
  // from running on the wrong thread.
  std::optional<bool> completionOnWorker;
  std::optional<bool> postedOnMain;
  MobileAds::Initialize([&](const InitializationStatus& status) {
    completionOnWorker = Dispatcher::OnWorker() && status.adapters.size() == 2;
    MobileAds::PostToMainThread([&] { postedOnMain = engine::MainThreadExecutor::IsMainThread(); });
  });
  // After this the completion has run, but the work it posted waits for the next step, since the
  // main thread takes up posted work during a frame.
  Dispatcher::WaitForWorkers();
  EXPECT_EQ(completionOnWorker, true);
  EXPECT_FALSE(postedOnMain);
  stepper.Step();
  EXPECT_EQ(postedOnMain, true);
}

}  // namespace
}  // namespace sdk::ads
