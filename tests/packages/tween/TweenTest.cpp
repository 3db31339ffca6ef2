#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "packages/tween/TransformTweens.h"
#include "packages/tween/Tweening.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using tween::Ease;
using tween::LoopType;

class TweenTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};
  GameObject& go = GameObject::Create("Mover");
  engine::Transform& t = go.transform();
  std::vector<std::string> log;

  float x() const { return t.localPosition().x; }
  // Logs entries such as "done@50". One shared log keeps the order between different callbacks,
  // which separate lists would lose.
  std::function<void()> Note(std::string what) {
    return [this, what] { log.push_back(what + "@" + std::to_string(engine::Time::frameCount())); };
  }
};

TEST_F(TweenTest, UsesTheDefaultEaseAndLandsExactlyOnItsEnd) {
  t.SetLocalPosition(Vector3(2.0f, 7.0f, 0.0f));
  tween::LocalMoveX(t, 10.0f, 1.0f).OnComplete(Note("done"));
  stepper.Step(25);
  // OutQuad gives 1 - (1 - 0.5)^2 = 0.75 at half time, so x is 2 + 8 * 0.75 = 8.
  EXPECT_NEAR(x(), 2.0f + 8.0f * 0.75f, 1e-3f) << "OutQuad is three quarters there at half time";
  EXPECT_EQ(t.localPosition().y, 7.0f) << "a one-axis move leaves the other axes";
  stepper.Step(25);
  EXPECT_EQ(x(), 10.0f);
  EXPECT_EQ(log, std::vector<std::string>{"done@50"});
}

TEST_F(TweenTest, CallbacksRunInOrderAndTheStartDelayCountsOnce) {
  auto handle = tween::LocalMoveX(t, 10.0f, 0.2f)
                    .SetDelay(0.1f)
                    .SetLoops(2)
                    .OnStart(Note("start"))
                    .OnStepComplete(Note("step"))
                    .OnComplete(Note("complete"));
  // The delay is 5 steps and each loop 10, so the loops end on frames 15 and 25. A delay repeated
  // for each loop would put the second end on frame 30.
  stepper.Step(4);
  EXPECT_EQ(x(), 0.0f);
  EXPECT_EQ(log, std::vector<std::string>{}) << "still in its delay";
  stepper.Step();
  EXPECT_EQ(log, std::vector<std::string>{"start@5"});
  stepper.Step(20);
  EXPECT_EQ(log, (std::vector<std::string>{"start@5", "step@15", "step@25", "complete@25"}));
  EXPECT_FALSE(handle.IsActive());
  EXPECT_TRUE(handle.IsComplete());
}

TEST_F(TweenTest, AYoyoLoopLandsExactlyOnBothEndsAtEachTurn) {
  int steps = 0;
  tween::LocalMoveX(t, 10.0f, 1.0f).SetLoops(4, LoopType::Yoyo).OnStepComplete([&] { ++steps; });
  const float ends[] = {10.0f, 0.0f, 10.0f, 0.0f};
  for (int turn = 0; turn < 4; ++turn) {
    stepper.Step(25);
    // The middle of a turn must lie well away from both ends, which shows that the tween really
    // travels and does not just jump at each turn.
    EXPECT_GT(x(), 0.5f);
    EXPECT_LT(x(), 9.5f);
    stepper.Step(25);
    EXPECT_EQ(x(), ends[turn]) << "turn " << turn;
    EXPECT_EQ(steps, turn + 1);
  }
  stepper.Step(10);
  EXPECT_EQ(x(), 0.0f);
  EXPECT_EQ(steps, 4);
}

TEST_F(TweenTest, YoyoPlaysTheCurveBackwards) {
  tween::LocalMoveX(t, 10.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
  stepper.Step(75);
  // Time runs backwards along the same curve, so half way back gives OutQuad's 7.5. Easing afresh
  // from 10 to 0 would give 2.5 here.
  EXPECT_NEAR(x(), 7.5f, 1e-3f) << "half way back shows the half-way value of the way out";
}

TEST_F(TweenTest, EndlessRestartAndIncrementalLoops) {
  auto& other = GameObject::Create("Other");
  tween::LocalMoveX(t, 10.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1);
  tween::LocalMoveX(other.transform(), 2.0f, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(3, LoopType::Incremental);
  stepper.Step(25);
  EXPECT_EQ(x(), 10.0f);
  EXPECT_EQ(other.transform().localPosition().x, 2.0f);
  stepper.Step();
  // One step of 0.02 s in a 0.5 s linear turn is 4% of 10.
  EXPECT_NEAR(x(), 0.4f, 1e-4f);
  stepper.Step(24);
  EXPECT_EQ(x(), 10.0f);
  EXPECT_EQ(other.transform().localPosition().x, 4.0f);
  stepper.Step(50);
  EXPECT_EQ(other.transform().localPosition().x, 6.0f) << "three turns of +2, then it stops";
}

TEST_F(TweenTest, KillByIdStopsWhereItIsOrJumpsToTheEnd) {
  struct Case {
    bool complete;
    // Read only when complete is true; a plain kill is compared with the position reached just
    // before it.
    float expectedX;
    std::vector<std::string> expectedLog;
  };
  for (const Case& c : {Case{false, -1.0f, {}}, Case{true, 10.0f, {"complete@10"}}}) {
    SCOPED_TRACE(c.complete);
    log.clear();
    t.SetLocalPosition(Vector3::zero());
    auto& bystander = GameObject::Create("Bystander");
    // The counter keeps running from one case to the next, so the log stores frames relative to
    // this one.
    const int frame = engine::Time::frameCount();
    tween::LocalMoveX(t, 10.0f, 1.0f).SetId("CameraOffsetTween").OnComplete([&] {
      log.push_back("complete@" + std::to_string(engine::Time::frameCount() - frame));
    });
    auto other = tween::LocalMoveX(bystander.transform(), 5.0f, 1.0f).SetId(7);
    stepper.Step(10);
    const float reached = x();
    EXPECT_EQ(tween::Kill("CameraOffsetTween", c.complete), 1);
    EXPECT_EQ(x(), c.complete ? c.expectedX : reached);
    // 10 + 60 steps exceed the 50 that the bystander needs, so it reaches its end while the killed
    // tween has to stay put.
    stepper.Step(60);
    EXPECT_EQ(x(), c.complete ? c.expectedX : reached) << "a killed tween does not move on";
    EXPECT_EQ(log, c.expectedLog);
    EXPECT_EQ(bystander.transform().localPosition().x, 5.0f) << "other ids are left alone";
    EXPECT_EQ(tween::Kill("CameraOffsetTween"), 0);
  }
}

TEST_F(TweenTest, KillByTargetFindsTheTransformThroughItsObject) {
  tween::LocalMoveX(t, 10.0f, 1.0f);
  tween::Scale(t, 2.0f, 1.0f);
  auto& other = GameObject::Create("Other");
  tween::LocalMoveX(other.transform(), 10.0f, 1.0f);
  stepper.Step(5);
  // Both tweens were started on the transform, yet the object finds them. The reverse lookup, by
  // transform, is covered by the next line.
  EXPECT_EQ(tween::Kill(go), 2);
  EXPECT_EQ(tween::Kill(other.transform(), true), 1);
  EXPECT_EQ(other.transform().localPosition().x, 10.0f);
}

TEST_F(TweenTest, ATweenWhoseOwnerWasDestroyedNeverCallsBack) {
  auto& doomed = GameObject::Create("Doomed");
  auto handle = tween::LocalMoveX(doomed.transform(), 10.0f, 0.5f)
                    .OnUpdate(Note("update"))
                    .OnComplete(Note("complete"));
  // A value tween owned by another object, writing into the doomed one.
  engine::Ref<engine::Transform> ref(doomed.transform());
  tween::To<float>(
      doomed, [] { return 0.0f; },
      [ref](float v) {
        // The setter outlives the object it writes to, so it checks its reference before each
        // write.
        if (ref) ref->SetLocalScale(Vector3(v, v, v));
      },
      3.0f, 0.5f)
      .OnComplete(Note("value"));
  stepper.Step(3);
  // Three update notes for three steps, and no completion yet. This makes sure the tween was
  // running before its owner goes.
  ASSERT_EQ(log.size(), 3u);
  engine::DestroyImmediate(doomed);
  log.clear();
  stepper.Step(30);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(handle.IsActive());
  handle.Kill(true);
  // Calls on a handle whose tween is dead must do nothing: they neither revive it nor run its
  // callbacks, not even for a completing kill.
  handle.Play().Restart();
  EXPECT_TRUE(log.empty());
}

TEST_F(TweenTest, AFinishedTweenLetsGoOfItsCallbacksAtTheEndOfItsFrame) {
  struct Case {
    const char* name;
    void (*finish)(tween::Tween&, GameObject& owner);
  };
  const Case cases[] = {
      {"killed", [](tween::Tween& h, GameObject&) { h.Kill(); }},
      {"owner destroyed",
       [](tween::Tween&, GameObject& owner) { engine::DestroyImmediate(owner); }},
      {"completed", [](tween::Tween& h, GameObject&) { h.Complete(); }},
  };
  for (const Case& c : cases) {
    auto& owner = GameObject::Create("Owner");
    // Three that keep running, so the manager's list is the same length from frame to frame.
    for (int i = 0; i < 3; ++i) tween::LocalMoveX(t, 10.0f, 100.0f);
    const auto held = std::make_shared<int>(0);
    auto handle = tween::LocalMoveY(owner.transform(), 5.0f, 100.0f).OnComplete([held] {});
    stepper.Step(2);
    ASSERT_EQ(held.use_count(), 2) << c.name;
    c.finish(handle, owner);
    stepper.Step();
    EXPECT_EQ(held.use_count(), 1) << c.name << ": the callback is dropped";
    tween::Kill(t);
  }
}

TEST_F(TweenTest, TweensIgnoreWhetherTheirOwnerIsActive) {
  go.SetActive(false);
  tween::LocalMoveX(t, 10.0f, 0.2f);
  stepper.Step(10);
  EXPECT_EQ(x(), 10.0f);
}

TEST_F(TweenTest, ASceneLoadKillsTheSceneTweensButNotThoseOnPersistentObjects) {
  engine::SceneManager::Register("Next", [](engine::Scene) { GameObject::Create("NextRoot"); });
  auto& keeper = GameObject::Create("Keeper");
  engine::DontDestroyOnLoad(keeper);
  tween::LocalMoveX(keeper.transform(), 10.0f, 1.0f).OnComplete(Note("keeper"));
  tween::DelayedCall(go, 0.5f, Note("scene"));
  stepper.Step();
  engine::SceneManager::LoadScene("Next");
  // This goes past frame 25, where the scene's delayed call was due, and reaches frame 50, where
  // the persistent object's move ends on time despite the load.
  stepper.StepFor(1.0);
  EXPECT_EQ(log, std::vector<std::string>{"keeper@50"});
  EXPECT_EQ(keeper.transform().localPosition().x, 10.0f);
}

TEST_F(TweenTest, RotationsTakeTheShortestWayFromEulerTargets) {
  // From 170 to -170, which is the same as 190, the short way is 20 degrees, so the half-way point
  // is 180.
  t.SetLocalEulerAngles(Vector3(0.0f, 170.0f, 0.0f));
  tween::LocalRotate(t, Vector3(0.0f, -170.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
  stepper.Step(25);
  EXPECT_LT(Quaternion::Angle(t.localRotation(), Quaternion::Euler(0.0f, 180.0f, 0.0f)), 0.01f)
      << "through 180, not back through 0";
  stepper.Step(25);
  EXPECT_TRUE(t.localRotation() == Quaternion::Euler(0.0f, -170.0f, 0.0f));

  auto& child = GameObject::Create("Child", &t);
  // The parent is turned by -170 degrees here, so a tween of the local rotation would not end at
  // identity in the world.
  tween::Rotate(child.transform(), Quaternion::identity(), 0.5f);
  stepper.Step(25);
  EXPECT_TRUE(child.transform().rotation() == Quaternion::identity()) << "world rotation";
}

TEST_F(TweenTest, FromRelativeAndPauseResume) {
  auto handle = tween::LocalMoveX(t, 4.0f, 1.0f).From(1.0f).SetRelative().SetEase(Ease::Linear);
  stepper.Step(25);
  EXPECT_NEAR(x(), 3.0f, 1e-4f) << "from 1 by 4: half way is 3";
  handle.Pause();
  EXPECT_FALSE(handle.IsPlaying());
  stepper.Step(25);
  EXPECT_NEAR(x(), 3.0f, 1e-4f);
  handle.Play();
  stepper.Step(25);
  EXPECT_EQ(x(), 5.0f);
  // This tween animates a single float, so a two-part start value is refused with a message.
  handle.From(engine::Vector2(1.0f, 1.0f));
  EXPECT_TRUE(engine::Debug::Contains("does not animate this kind of value"));
}

TEST_F(TweenTest, RestartGoesBackToTheStartAtOnce) {
  auto handle = tween::LocalMoveX(t, 10.0f, 0.5f).SetAutoKill(false).OnComplete(Note("done"));
  stepper.Step(25);
  EXPECT_TRUE(handle.IsActive()) << "kept after its end";
  handle.Restart();
  EXPECT_EQ(x(), 0.0f);
  stepper.Step(25);
  EXPECT_EQ(x(), 10.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"done@25", "done@50"}));
}

TEST_F(TweenTest, BadSettingsWarnAndFallBack) {
  // Each setting is out of range in its own way, and each must log its own warning while the tween
  // still runs.
  tween::LocalMoveX(t, 10.0f, -1.0f).SetDelay(-2.0f).SetLoops(0);
  EXPECT_TRUE(engine::Debug::Contains("duration"));
  EXPECT_TRUE(engine::Debug::Contains("delay"));
  EXPECT_TRUE(engine::Debug::Contains("loops"));
  stepper.Step();
  EXPECT_EQ(x(), 10.0f) << "a tween without duration jumps to its end";
  tween::Tween empty;
  // A default-constructed handle has no tween behind it; the chained calls must pass through it
  // without effect.
  empty.SetEase(Ease::InBack).Play().Kill(true);
  EXPECT_FALSE(empty.IsActive());
}

}  // namespace
