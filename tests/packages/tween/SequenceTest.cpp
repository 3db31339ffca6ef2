/*
 * Checks how a sequence places tweens, pauses and callbacks on one timeline and plays them through
 * loops, nesting, kills and links. The tests build a sequence, advance the clock in fixed steps of
 * 0.02 s, so that 1 s is 50 steps, and then compare object state, logged messages or the frame
 * numbers that callbacks recorded. Expected frames are absolute, so they hold only while the frame
 * counter starts at zero for each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "packages/tween/Sequence.h"
#include "packages/tween/TransformTweens.h"
#include "packages/tween/Tweening.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using tween::Ease;
using tween::LoopType;
using tween::Sequence;

class SequenceTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};
  GameObject& go = GameObject::Create("Mover");
  engine::Transform& t = go.transform();
  // Callback name to the frames on which it ran, in order, so a repeated call shows as an extra
  // entry.
  std::map<std::string, std::vector<int>> frames;

  // The name is copied into the callback but the fixture is captured by pointer, so the callback
  // must not outlive the test.
  std::function<void()> Note(std::string what) {
    return [this, what] { frames[what].push_back(engine::Time::frameCount()); };
  }
  Vector3 pos() const { return t.localPosition(); }
};

TEST_F(SequenceTest, AppendJoinIntervalAndInsertPlaceEachStep) {
  auto linear = [](tween::Tween tw) { return tw.SetEase(Ease::Linear); };
  // The x move takes 0 to 1 s with the scale joined at 0, the y move follows the pause at 1.5 to
  // 2.5 s, and z is inserted at 0.25 to 0.75 s. Join and Insert do not move the append point,
  // which gives 1 + 0.5 + 1 = 2.5 s.
  auto seq = Sequence::Create(go)
                 .Append(linear(tween::LocalMoveX(t, 10.0f, 1.0f))
                             .OnStart(Note("a.start"))
                             .OnComplete(Note("a.end")))
                 .Join(linear(tween::ScaleX(t, 2.0f, 0.5f)).OnComplete(Note("b.end")))
                 .AppendInterval(0.5f)
                 .Append(linear(tween::LocalMoveY(t, 4.0f, 1.0f))
                             .OnStart(Note("c.start"))
                             .OnComplete(Note("c.end")))
                 .Insert(0.25f, linear(tween::LocalMoveZ(t, 3.0f, 0.5f))
                                    .OnStart(Note("d.start"))
                                    .OnComplete(Note("d.end")))
                 .InsertCallback(1.2f, Note("callback"))
                 .AppendCallback(Note("last"))
                 .OnComplete(Note("sequence"));
  EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

  // 100 steps are 2 s: x and z have finished and y is half way through its second, at 2 of 4.
  stepper.Step(100);
  EXPECT_EQ(pos(), Vector3(10.0f, 2.0f, 3.0f));
  EXPECT_EQ(t.localScale().x, 2.0f);
  stepper.Step(30);

  // Frames of 0.02 s: a step due at 0.25 s first shows at 0.26 s, frame 13.
  const std::map<std::string, std::vector<int>> expected = {
      {"a.start", {1}}, {"a.end", {50}},     {"b.end", {25}}, {"c.start", {75}},
      {"c.end", {125}}, {"d.start", {13}},   {"d.end", {38}}, {"callback", {60}},
      {"last", {125}},  {"sequence", {125}},
  };
  EXPECT_EQ(frames, expected);
  EXPECT_EQ(pos(), Vector3(10.0f, 4.0f, 3.0f));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(SequenceTest, PrependIntervalPushesEverythingBack) {
  // The pause goes in before the callback is appended, so the move shifts to 0.5 to 1 s and the
  // callback lands at 1 s. Both report frame 50.
  auto seq = Sequence::Create(go)
                 .Append(tween::LocalMoveX(t, 1.0f, 0.5f).OnComplete(Note("move")))
                 .PrependInterval(0.5f)
                 .AppendCallback(Note("end"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  stepper.Step(25);
  EXPECT_EQ(pos().x, 0.0f);
  stepper.Step(25);
  EXPECT_EQ(frames["move"], std::vector<int>{50});
  EXPECT_EQ(frames["end"], std::vector<int>{50});
}

TEST_F(SequenceTest, AnEndlessRestartSequenceLandsExactlyOnItsEndValuesAtEachTurn) {
  Sequence::Create(go)
      .Append(tween::LocalMoveX(t, 10.0f, 1.0f))
      .Append(tween::LocalMoveY(t, 5.0f, 0.5f).SetEase(Ease::OutBack))
      .AppendCallback(Note("turn"))
      .SetLoops(-1);
  // A turn is 1.5 s, or 75 steps. The extra step at the bottom of the loop already belongs to the
  // next turn, so later passes need 73 + 1 steps where the first needs 74 + 1.
  for (int turn = 1; turn <= 3; ++turn) {
    SCOPED_TRACE(turn);
    stepper.Step(turn == 1 ? 74 : 73);
    EXPECT_LT(pos().x, 10.0f + 1e-3f);
    stepper.Step();
    EXPECT_EQ(pos(), Vector3(10.0f, 5.0f, 0.0f));
    EXPECT_EQ(pos().x, 10.0f);
    EXPECT_EQ(pos().y, 5.0f);
    EXPECT_EQ(frames["turn"].size(), static_cast<size_t>(turn));
    EXPECT_EQ(frames["turn"].back(), 75 * turn);
    stepper.Step();
    EXPECT_EQ(pos().y, 0.0f) << "the next turn starts from the same state";
    EXPECT_GT(pos().x, 0.0f);
    EXPECT_LT(pos().x, 1.0f);
  }
}

TEST_F(SequenceTest, AYoyoSequencePlaysBackThroughItsStepsAndLandsOnBothEnds) {
  // The logo's idle sway: grow and tilt one way, then shrink and tilt the other, back and forth.
  auto sway = [&](float scale, float angle) {
    return std::pair(
        tween::Scale(t, scale, 1.0f).SetEase(Ease::InOutSine),
        tween::LocalRotate(t, Vector3(0.0f, 0.0f, angle), 1.0f).SetEase(Ease::InOutSine));
  };
  auto [grow, tiltRight] = sway(1.1f, 5.0f);
  auto seq = Sequence::Create(go).Append(grow).Join(tiltRight);
  auto [shrink, tiltLeft] = sway(0.95f, -5.0f);
  seq.Append(shrink).Join(tiltLeft).SetLoops(-1, LoopType::Yoyo);

  auto angleZ = [&] {
    // Brings angles above 180 into signed form, so 355 reads as -5 and can be compared with the
    // target.
    float a = t.localEulerAngles().z;
    return a > 180.0f ? a - 360.0f : a;
  };
  // One pass is 100 steps. Scale goes 1, 1.1, 0.95 over the first pass and returns through 1.1 to
  // 1 over the second, so step 300 is the far end again.
  stepper.Step(50);
  EXPECT_EQ(t.localScale().x, 1.1f);
  EXPECT_NEAR(angleZ(), 5.0f, 1e-3f);
  stepper.Step(50);
  EXPECT_EQ(t.localScale().x, 0.95f);
  EXPECT_NEAR(angleZ(), -5.0f, 1e-3f);
  stepper.Step(25);
  EXPECT_GT(t.localScale().x, 0.95f);
  EXPECT_LT(t.localScale().x, 1.1f);
  stepper.Step(25);
  EXPECT_EQ(t.localScale().x, 1.1f) << "on the way back";
  stepper.Step(50);
  EXPECT_EQ(t.localScale().x, 1.0f) << "back at the very start";
  EXPECT_TRUE(t.localRotation() == Quaternion::identity());
  stepper.Step(100);
  EXPECT_EQ(t.localScale().x, 0.95f);
}

TEST_F(SequenceTest, AnEndlessSweepWithAPauseRunsEveryTurnTheSame) {
  // The tutorial hand: half a circle over, a rest, half a circle back, over and over.
  float angle = 0.0f;
  auto& hand = GameObject::Create("Hand");
  auto toward = [&](float end) {
    return tween::To<float>(
               hand, [&] { return angle; }, [&](float v) { angle = v; }, end, 1.5f)
        .SetEase(Ease::InOutSine);
  };
  Sequence::Create(hand)
      .Append(toward(180.0f))
      .AppendInterval(0.5f)
      .Append(toward(0.0f))
      .SetLoops(-1);
  // A turn is 75 + 25 + 75 = 175 steps. Repeating it shows that no time is gained or lost at the
  // wrap, which would shift the exact landings of later turns.
  for (int turn = 0; turn < 3; ++turn) {
    stepper.Step(75);
    EXPECT_EQ(angle, 180.0f);
    stepper.Step(25);
    EXPECT_EQ(angle, 180.0f) << "resting";
    stepper.Step(75);
    EXPECT_EQ(angle, 0.0f);
  }
}

TEST_F(SequenceTest, NestedSequencesAndTheirCallbacksRunAtEveryTurn) {
  // The inner sequence fills 0.2 to 0.4 s of each 0.6 s outer turn. A turn is 30 steps, so its
  // callbacks fall on frame 20 and on 20 + 30 = 50.
  auto inner = Sequence::Create(go)
                   .Append(tween::LocalMoveX(t, 1.0f, 0.2f))
                   .AppendCallback(Note("inner"))
                   .OnComplete(Note("inner.end"));
  Sequence::Create(go)
      .AppendInterval(0.2f)
      .Append(inner)
      .Append(tween::LocalMoveY(t, 1.0f, 0.2f).OnStart(Note("y.start")))
      .SetLoops(2)
      .OnStepComplete(Note("turn"))
      .OnComplete(Note("outer.end"));
  stepper.Step(60);
  EXPECT_EQ(frames["inner"], (std::vector<int>{20, 50}));
  EXPECT_EQ(frames["inner.end"], (std::vector<int>{20, 50}));
  EXPECT_EQ(frames["y.start"], (std::vector<int>{20, 50})) << "its tweens start at every turn";
  EXPECT_EQ(frames["turn"], (std::vector<int>{30, 60}));
  EXPECT_EQ(frames["outer.end"], std::vector<int>{60});
  EXPECT_EQ(pos(), Vector3(1.0f, 1.0f, 0.0f));
}

TEST_F(SequenceTest, KillingTheSequenceOrItsOwnerStopsEveryStep) {
  auto& owner = GameObject::Create("Dots");
  // The sequence belongs to Dots while its tween moves the fixture's object, so destroying the
  // owner has to stop a tween whose own target is still alive.
  auto seq = Sequence::Create(owner)
                 .Append(tween::LocalMoveX(t, 1.0f, 0.2f).OnComplete(Note("a")))
                 .AppendCallback(Note("b"))
                 .SetLoops(-1);
  stepper.Step(15);
  EXPECT_EQ(frames["a"], (std::vector<int>{10}));
  engine::DestroyImmediate(owner);
  stepper.Step(30);
  EXPECT_EQ(frames["a"], (std::vector<int>{10}));
  EXPECT_EQ(frames["b"], (std::vector<int>{10}));
  EXPECT_FALSE(seq.IsActive());

  auto again = Sequence::Create(go).Append(tween::LocalMoveY(t, 1.0f, 1.0f)).SetId("dots");
  stepper.Step(5);
  // The count covers the sequence but not its nested move, and passing true carries that move to
  // its end value.
  EXPECT_EQ(tween::Kill("dots", true), 1);
  EXPECT_EQ(pos().y, 1.0f);
}

TEST_F(SequenceTest, ALinkedSequenceRunsItsCallbacksWhileItsNewOwnerLives) {
  auto& maker = GameObject::Create("Maker");
  auto& keeper = GameObject::Create("Keeper");
  auto seq = Sequence::Create(maker).AppendInterval(0.1f).AppendCallback(Note("call"));
  // The link must be made before the maker is destroyed, or the sequence would go with it.
  seq.SetLink(keeper);
  engine::DestroyImmediate(maker);
  stepper.Step(5);
  EXPECT_EQ(frames["call"], std::vector<int>{5});

  auto doomed = Sequence::Create(go).AppendInterval(0.1f).AppendCallback(Note("never"));
  // Here go stays alive, so only the loss of the linked object can stop the callback, which is due
  // four steps after the kill.
  doomed.SetLink(keeper);
  stepper.Step();
  engine::DestroyImmediate(keeper);
  stepper.Step(10);
  EXPECT_TRUE(frames["never"].empty());
  EXPECT_FALSE(doomed.IsActive());
}

TEST_F(SequenceTest, RefusesChangesOnceStartedAndTweensThatCannotGoIn) {
  auto playing = tween::LocalMoveX(t, 1.0f, 1.0f);
  stepper.Step();
  auto seq = Sequence::Create(go).Append(playing);
  EXPECT_TRUE(engine::Debug::Contains("already plays"));
  auto child = tween::LocalMoveY(t, 1.0f, 0.2f);
  seq.Append(child);
  child.Kill();
  EXPECT_TRUE(engine::Debug::Contains("follows its sequence"));
  stepper.Step();
  // Old lines are dropped so that the next check can match only what AppendInterval logs.
  engine::Debug::ClearLines();
  seq.AppendInterval(1.0f);
  EXPECT_TRUE(engine::Debug::Contains("after the sequence started"));
  stepper.Step(10);
  EXPECT_EQ(pos().y, 1.0f) << "the nested tween ignored the kill and played";
  tween::Sequence empty;
  empty.Append(child);
  EXPECT_TRUE(engine::Debug::Contains("empty sequence handle"));
}

}  // namespace
