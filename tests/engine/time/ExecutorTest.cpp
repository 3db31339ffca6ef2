/*
 * Checks that work and pause changes handed to the main loop are delivered at a frame, not inside
 * the call that asks for them. Posted actions wait in a queue until the Stepper runs a frame;
 * pause requests wait likewise and reach behaviours as callbacks. The tests therefore look once
 * before the step, to see that nothing has happened, and again after it.
 */
#include <gtest/gtest.h>

#include "engine/platform/Application.h"

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"
#include "engine/time/MainThreadExecutor.h"
#include "engine/time/Time.h"

namespace {

using engine::MainThreadExecutor;

TEST(ExecutorTest, RunsWhatWasPostedBeforeTheFrameInOrderAndNeverInsideThePost) {
  engine::testing::Stepper stepper;
  std::vector<int> order;
  MainThreadExecutor::Post([&] {
    order.push_back(1);
    // Posted while the batch is running, so it waits for the next frame; otherwise an action that
    // posts itself again could keep a frame from ending.
    MainThreadExecutor::Post([&] { order.push_back(3); });
  });
  MainThreadExecutor::Post([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty());
  stepper.Step();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  stepper.Step();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(ExecutorTest, PostsFromAnotherThreadRunOnTheMainThread) {
  engine::testing::Stepper stepper;
  std::atomic<bool> onMain{false};
  std::thread worker(
      [&] { MainThreadExecutor::Post([&] { onMain = MainThreadExecutor::IsMainThread(); }); });
  // Joining first makes sure the post is in the queue before the frame runs.
  worker.join();
  stepper.Step();
  EXPECT_TRUE(onMain);
}

TEST(ExecutorTest, PostsRunAtTimeScaleZero) {
  engine::testing::Stepper stepper;
  engine::Time::SetTimeScale(0.0f);
  stepper.Step();
  bool ran = false;
  MainThreadExecutor::Post([&] { ran = true; });
  stepper.Step();
  EXPECT_TRUE(ran);
}

// Records the callbacks in the order they arrive, which is what the tests compare.
class PauseProbe : public engine::Behaviour {
 public:
  std::vector<std::string> calls;
  void OnApplicationPause(bool p) override { calls.push_back(p ? "pause" : "resume"); }
  void OnApplicationFocus(bool f) override { calls.push_back(f ? "focus" : "blur"); }
};

TEST(PauseTest, ComesOnlyFromARealTransitionAtTheStartOfTheNextFrame) {
  engine::testing::Stepper stepper;
  auto& probe = engine::GameObject::Create("P").AddComponent<PauseProbe>();
  stepper.Step(3);
  EXPECT_TRUE(probe.calls.empty()) << "nothing at start-up";
  stepper.Pause();
  EXPECT_TRUE(probe.calls.empty());
  stepper.Step();
  // Pausing while already paused is no transition and adds no calls.
  stepper.Pause();
  stepper.Step();
  // Coming back reverses the order: blur then pause on the way out, resume then focus on the way
  // in.
  stepper.Resume();
  stepper.Step();
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

// A request from outside the loop (an SDK's full-screen activity) comes the same way; the loop's
// own Pause()/Resume() of the same frame wins over it.
TEST(PauseTest, ARequestFromOutsideComesAtTheStartOfTheNextFrame) {
  engine::testing::Stepper stepper;
  auto& probe = engine::GameObject::Create("P").AddComponent<PauseProbe>();
  stepper.Step();
  engine::Application::RequestPause(true);
  EXPECT_TRUE(probe.calls.empty());
  stepper.Step();
  EXPECT_TRUE(engine::Application::isPaused());
  engine::Application::RequestPause(false);
  // The outside request to resume and the loop's pause meet in one frame. The pause wins and the
  // state stays paused, so this frame adds no callbacks to the final list.
  stepper.Pause();
  stepper.Step();
  EXPECT_TRUE(engine::Application::isPaused()) << "the loop's own pause wins";
  engine::Application::RequestPause(false);
  stepper.Step();
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  // -1 stands for no request waiting.
  EXPECT_EQ(engine::Application::TakePauseRequest(), -1) << "delivered requests are gone";
}

}  // namespace

namespace {

TEST(ExecutorTest, AFailingActionIsReportedAndTheRestOfTheBatchStillRuns) {
  engine::testing::Stepper stepper;
  bool after = false;
  // Throws an int, so a handler for std::exception alone would let it escape and lose the action
  // behind it.
  MainThreadExecutor::Post([] { throw 42; });
  MainThreadExecutor::Post([&] { after = true; });
  stepper.Step();
  EXPECT_TRUE(after);
  EXPECT_TRUE(engine::Debug::Contains("A posted action failed"));
}

}  // namespace
