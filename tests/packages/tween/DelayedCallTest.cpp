/*
 * Schedules delayed calls and checks in which frame each one runs, or that it doesn't. Callbacks
 * made by Note append a name and the current frame number to a log, and with frames of 0.02
 * seconds a delay turns into an exact frame: 0.1 seconds is frame 5. Further tests follow the
 * handles after a kill, a destroyed owner and an engine reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Player.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "packages/tween/TransformTweens.h"
#include "packages/tween/Tweening.h"

namespace {

using engine::GameObject;
using engine::Time;

class DelayedCallTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};
  GameObject& owner = GameObject::Create("Owner");
  std::vector<std::string> log;

  std::function<void()> Note(std::string what) {
    // The callback writes to the fixture's log through this, so it must not run after the test has
    // ended.
    return [this, what] { log.push_back(what + "@" + std::to_string(Time::frameCount())); };
  }
};

TEST_F(DelayedCallTest, UnscaledCallsRunAtTimeScaleZeroWhileGameTimeStandsStill) {
  Time::SetTimeScale(0.0f);
  tween::DelayedCall(owner, 1.0f, Note("real"));
  // Delayed calls run on real time unless told otherwise, while the moves below run on game time
  // unless set to unscaled.
  tween::DelayedCall(owner, 1.0f, Note("game")).SetUnscaled(false);
  tween::LocalMoveX(owner.transform(), 10.0f, 1.0f).SetEase(tween::Ease::Linear);
  tween::LocalMoveY(owner.transform(), 10.0f, 1.0f).SetEase(tween::Ease::Linear).SetUnscaled();

  // 49 frames are 0.98 seconds, one frame short of the delay.
  stepper.Step(49);
  EXPECT_TRUE(log.empty());
  stepper.Step();
  EXPECT_EQ(log, std::vector<std::string>{"real@50"});
  EXPECT_EQ(owner.transform().localPosition().x, 0.0f);
  EXPECT_EQ(owner.transform().localPosition().y, 10.0f);

  Time::SetTimeScale(1.0f);
  // Frame numbers went on counting while time stood still, so the game-time call starts its 50
  // frames after frame 50 and lands on 100.
  stepper.Step(25);
  EXPECT_NEAR(owner.transform().localPosition().x, 5.0f, 1e-3f);
  stepper.Step(25);
  EXPECT_EQ(log, (std::vector<std::string>{"real@50", "game@100"}));
  EXPECT_EQ(owner.transform().localPosition().x, 10.0f);
}

TEST_F(DelayedCallTest, CallsDueInTheSameFrameRunInTheOrderTheyWereScheduled) {
  tween::DelayedCall(owner, 0.5f, Note("first"));
  stepper.Step();
  // Made a frame later with a shorter wait: due in the same frame, but scheduled second.
  tween::DelayedCall(owner, 0.48f, Note("second"));
  tween::DelayedCall(owner, 0.48f, Note("third"));
  // With the one frame already stepped this is frame 25: 0.5 / 0.02 for the first call and 1 +
  // 0.48 / 0.02 for the others.
  stepper.Step(24);
  EXPECT_EQ(log, (std::vector<std::string>{"first@25", "second@25", "third@25"}));
}

TEST_F(DelayedCallTest, ACallMadeWhileTweensRunStartsInTheNextFrame) {
  tween::DelayedCall(owner, 0.1f, [this] {
    Note("outer")();
    // Even a delay of zero waits for the next frame, so a callback that schedules another can't
    // keep one frame running forever.
    tween::DelayedCall(owner, 0.0f, Note("inner"));
  });
  stepper.Step(5);
  EXPECT_EQ(log, std::vector<std::string>{"outer@5"});
  stepper.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"outer@5", "inner@6"}));
}

TEST_F(DelayedCallTest, ADestroyedOwnerNeverRunsItsCallAndTheHandleStaysSafe) {
  auto& doomed = GameObject::Create("Doomed");
  auto call = tween::DelayedCall(doomed, 0.2f, Note("ran"));
  // A component can own a call as well, and it goes when its object is destroyed.
  auto component = tween::DelayedCall(doomed.transform(), 0.2f, Note("ran"));
  stepper.Step(5);
  // Five of the ten frames have passed, so both calls are still pending when their owner goes.
  engine::Destroy(doomed);
  stepper.Step(20);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(call.IsActive());
  EXPECT_FALSE(component.IsActive());
  // Handles of dead calls accept these requests and do nothing; in particular, completing doesn't
  // run the callback late.
  call.Kill(true);
  call.Restart();
  component.Complete();
  EXPECT_TRUE(log.empty());
}

TEST_F(DelayedCallTest, KilledCallDoesNotRunAndKillWithCompleteRunsItAtOnce) {
  auto dropped = tween::DelayedCall(owner, 1.0f, Note("dropped"));
  auto forced = tween::DelayedCall(owner, 1.0f, Note("forced"));
  stepper.Step(3);
  dropped.Kill();
  // Passing true runs the callback inside Kill, hence the stamp of frame 3 with no further step.
  forced.Kill(true);
  EXPECT_EQ(log, std::vector<std::string>{"forced@3"});
  stepper.Step(60);
  EXPECT_EQ(log, std::vector<std::string>{"forced@3"});
  EXPECT_FALSE(dropped.IsActive());
  EXPECT_TRUE(forced.IsComplete());
}

TEST_F(DelayedCallTest, KillByOwnerFindsCallsTaggedWithTheObject) {
  auto& walker = GameObject::Create("Walker");
  tween::DelayedCall(walker, 5.0f, Note("resume"));
  tween::DelayedCall(owner, 0.1f, Note("other"));
  EXPECT_TRUE(tween::IsTweening(walker));
  EXPECT_EQ(tween::Kill(walker), 1);
  EXPECT_FALSE(tween::IsTweening(walker));
  // Goes past the 5 seconds of the killed call, so its absence from the log proves something.
  stepper.StepFor(6.0);
  EXPECT_EQ(log, std::vector<std::string>{"other@5"});
}

TEST_F(DelayedCallTest, AnEngineResetDropsEveryPendingCall) {
  auto call = tween::DelayedCall(owner, 0.1f, Note("ran"));
  ASSERT_EQ(tween::ActiveCount(), 1);
  engine::Player::ResetEngine();
  EXPECT_EQ(tween::ActiveCount(), 0);
  EXPECT_FALSE(call.IsActive());
  // Ten frames go well beyond the call's due time at frame 5.
  stepper.Step(10);
  EXPECT_TRUE(log.empty());
}

}  // namespace
