/*
 * Moves followers along splines in fixed frames of 0.02 seconds and checks where they are, which
 * way they face and which events they raise. Most tests use a straight path of 10 units, where a
 * speed of 5 covers 0.1 units, or 0.01 percent units, a frame. Listeners write names into one
 * shared list, so the tests can compare the order of end, beginning and trigger events. Followers
 * move by themselves as the stepper advances, or by SetPercent when follow is off.
 */
#include "packages/splines/SplineFollower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "packages/splines/SplineComputer.h"

namespace {

using engine::Vector3;
using splines::SplineComputer;
using splines::SplineFollower;
using splines::SplineTrigger;

class SplineFollowerTest : public ::testing::Test {
 protected:
  // A straight path 10 units along +z: percent and distance go together.
  SplineComputer& Straight() {
    auto& s = engine::GameObject::Create("Straight").AddComponent<SplineComputer>();
    s.SetPoints({{0, 0, 0}, {0, 0, 10}});
    return s;
  }
  SplineFollower& Follower(SplineComputer& spline, float speed) {
    auto& f = engine::GameObject::Create("Walker").AddComponent<SplineFollower>();
    f.spline = spline;
    f.followSpeed = speed;
    // The names don't tell followers apart: with two of them in a test, both write the same "end"
    // and "begin".
    f.onEndReached.AddListener([this] { events.push_back("end"); });
    f.onBeginningReached.AddListener([this] { events.push_back("begin"); });
    return f;
  }
  void Mark(SplineTrigger& trigger, const std::string& name) {
    trigger.onCross.AddListener([this, name] { events.push_back(name); });
  }

  engine::testing::Stepper stepper{0.02};
  std::vector<std::string> events;
};

TEST_F(SplineFollowerTest, ReachesTheEndInLengthOverSpeed) {
  auto& spline = engine::GameObject::Create("Curve").AddComponent<SplineComputer>();
  spline.SetPoints({{0, 0, 0}, {5, 0, 5}, {0, 0, 10}, {5, 0, 15}});
  auto& follower = Follower(spline, 3.0f);
  float reachedAt = -1.0f;
  follower.onEndReached.AddListener([&] { reachedAt = engine::Time::time(); });

  const float expected = spline.CalculateLength() / 3.0f;
  // The extra second gives a follower that has arrived about 50 more frames in which to raise the
  // event again by mistake.
  stepper.StepFor(expected + 1.0);
  EXPECT_GE(reachedAt, expected - 1e-3f);
  // Arrival is noticed in the first frame at or past the exact time, so it may come up to one
  // frame, 0.02 seconds, late.
  EXPECT_LT(reachedAt, expected + 0.02f + 1e-3f);
  EXPECT_EQ(events, (std::vector<std::string>{"end"})) << "raised once, then it stays";
  EXPECT_EQ(follower.result().percent, 1.0);
  const Vector3 at = follower.transform().position();
  EXPECT_NEAR(at.x, 5.0f, 1e-4f);
  EXPECT_NEAR(at.z, 15.0f, 1e-4f);
}

TEST_F(SplineFollowerTest, ANegativeSpeedRunsBackToTheBeginning) {
  auto& follower = Follower(Straight(), -5.0f);
  // Puts the follower at the far end first; from 0 a negative speed would have nowhere to go.
  follower.SetPercent(1.0);
  stepper.Step(50);
  EXPECT_NEAR(follower.result().percent, 0.5, 1e-4);
  EXPECT_EQ(follower.direction(), -1);
  EXPECT_NEAR(follower.transform().forward().z, -1.0f, 1e-5f) << "faces the way it goes";
  // Sixty frames would cover 6 units with 5 left, so the follower is stopped at 0 and raises its
  // event once.
  stepper.Step(60);
  EXPECT_EQ(follower.result().percent, 0.0);
  EXPECT_EQ(events, (std::vector<std::string>{"begin"}));
}

TEST_F(SplineFollowerTest, SetPercentFiresTriggersOnlyWhenAsked) {
  auto& spline = Straight();
  Mark(spline.AddTrigger(0.0), "at start");
  Mark(spline.AddTrigger(0.8), "late");
  // Added after the trigger at 0.8 on purpose: the firing order must follow the path, not the
  // order of adding.
  Mark(spline.AddTrigger(0.3), "early");
  Mark(spline.AddTrigger(0.5, SplineTrigger::Type::Backward), "backward only");
  auto& follower = Follower(spline, 1.0f);
  follower.follow = false;

  follower.SetPercent(1.0);
  EXPECT_TRUE(events.empty()) << "no trigger and no end event";
  EXPECT_NEAR(follower.transform().position().z, 10.0f, 1e-4f);

  // Moves back silently, so the next call crosses the whole path from 0.
  follower.SetPercent(0.0);
  follower.SetPercent(1.0, true);
  // A trigger at the very start of a move isn't crossed, so "at start" is absent here. The move
  // back ends on it, and there it does fire.
  EXPECT_EQ(events, (std::vector<std::string>{"early", "late"}));
  events.clear();
  follower.SetPercent(0.0, true);
  EXPECT_EQ(events, (std::vector<std::string>{"late", "backward only", "early", "at start"}));
}

TEST_F(SplineFollowerTest, TriggersFireInTheFrameTheyArePassedAndOnceWhenToldSo) {
  auto& spline = Straight();
  int crossedInFrame = 0;
  int once = 0;
  spline.AddTrigger(0.095, SplineTrigger::Type::Forward).onCross.AddListener([&] {
    crossedInFrame = engine::Time::frameCount();
  });
  // The last argument makes the trigger fire a single time until it is reset.
  spline.AddTrigger(0.25, SplineTrigger::Type::Double, true).onCross.AddListener([&] { ++once; });
  auto& follower = Follower(spline, 5.0f);
  follower.wrapMode = SplineFollower::Wrap::PingPong;

  stepper.Step(10);  // 0.1 units a frame: 0.95 units along is passed in frame 10
  EXPECT_EQ(crossedInFrame, 10);
  // 200 frames make 20 units, a full round trip, so the trigger at 2.5 units is passed twice yet
  // counted once.
  stepper.Step(190);  // there and back again
  EXPECT_EQ(once, 1);
  spline.ResetTriggers();
  // Six more units from the beginning pass 2.5 again, now with the trigger armed.
  stepper.Step(60);
  EXPECT_EQ(once, 2);
}

TEST_F(SplineFollowerTest, LoopStartsOverAndPingPongTurnsBack) {
  auto& loop = Follower(Straight(), 5.0f);
  loop.wrapMode = SplineFollower::Wrap::Loop;
  auto& pingPong = Follower(Straight(), 5.0f);
  pingPong.wrapMode = SplineFollower::Wrap::PingPong;

  // The loop drops the first 10 units and stands at 5. The ping-pong follower spends the remaining
  // 5 coming back, so both show 0.5 with opposite directions.
  stepper.Step(150);  // 15 units
  EXPECT_NEAR(loop.result().percent, 0.5, 1e-3);
  EXPECT_EQ(loop.direction(), 1);
  EXPECT_NEAR(pingPong.result().percent, 0.5, 1e-3);
  EXPECT_EQ(pingPong.direction(), -1);
  EXPECT_EQ(events, (std::vector<std::string>{"end", "end"}));

  events.clear();
  stepper.Step(60);  // 21 units
  EXPECT_NEAR(loop.result().percent, 0.1, 1e-3);
  EXPECT_NEAR(pingPong.result().percent, 0.1, 1e-3);
  EXPECT_EQ(pingPong.direction(), 1);
  // Both followers meet an end of their path at 20 units, so their events can fall in the same
  // frame; sorting keeps the order of their updates out of the test.
  std::sort(events.begin(), events.end());
  EXPECT_EQ(events, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(SplineFollowerTest, StandsStillWhenNotFollowingInFrozenTimeOrWithoutItsSpline) {
  auto& spline = Straight();
  auto& follower = Follower(spline, 5.0f);
  follower.follow = false;
  stepper.Step(10);
  EXPECT_EQ(follower.result().percent, 0.0);

  follower.follow = true;
  engine::Time::SetTimeScale(0.0f);
  stepper.Step(10);
  EXPECT_EQ(follower.result().percent, 0.0);

  engine::Time::SetTimeScale(1.0f);
  // Ten frames give 0.1 exactly if the frozen and switched-off frames are not made up for.
  stepper.Step(10);
  EXPECT_NEAR(follower.result().percent, 0.1, 1e-4);
  // The follower outlives its spline: it must notice the loss and keep its last percent.
  engine::DestroyImmediate(spline.gameObject());
  stepper.Step(10);
  EXPECT_NEAR(follower.result().percent, 0.1, 1e-4);
}

TEST_F(SplineFollowerTest, MotionPlacesAndTurnsTheObject) {
  auto& spline = engine::GameObject::Create("East").AddComponent<SplineComputer>();
  spline.SetPoints({{0, 0, 0}, {10, 0, 0}});
  auto& follower = Follower(spline, 1.0f);
  follower.follow = false;
  follower.motion.offset = {0, 1, 0};
  follower.motion.rotationOffset = {0, 90, 0};
  follower.SetPercent(0.5);
  const Vector3 at = follower.transform().position();
  EXPECT_NEAR(at.x, 5.0f, 1e-4f);
  EXPECT_NEAR(at.y, 1.0f, 1e-4f);
  const Vector3 facing = follower.transform().forward();
  EXPECT_NEAR(facing.z, -1.0f, 1e-4f) << "east, then a quarter turn to the right: south";

  // With both parts off, SetPercent leaves the transform alone: the position set by hand stays,
  // and so does the earlier rotation.
  follower.motion.applyRotation = false;
  follower.motion.applyPosition = false;
  follower.transform().SetPosition({0, 0, 0});
  follower.SetPercent(0.9);
  EXPECT_EQ(follower.transform().position(), Vector3(0, 0, 0));
  EXPECT_NEAR(follower.transform().forward().z, -1.0f, 1e-4f);
}

}  // namespace
