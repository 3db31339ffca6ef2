/*
 * Checks the component that configures a tween through plain fields and plays it on its own object
 * or on a chosen target. Add builds a configured component, the tests start it by enabling, Play,
 * Restart or RestartAll, and the stepper then advances time by 0.02 s a step. Tweens made through
 * Add last 0.5 s, so 25 steps take one from start to end when it has no delay.
 */
#include "packages/tween/TweenComponent.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/tween/Tweening.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using tween::TweenComponent;
using Kind = tween::TweenComponent::Kind;

class TweenComponentTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};

  // Configured as a scene builder does it: before the component is first enabled.
  static TweenComponent& Add(GameObject& go, Kind kind, Vector3 to, bool autoPlay = false,
                             float delay = 0.0f) {
    // Switching the object off first holds back the enabling until the fields are set; otherwise
    // auto-play would start with default values. The earlier state is put back afterwards, so an
    // object that was inactive stays inactive and does not auto-play.
    const bool active = go.activeSelf();
    go.SetActive(false);
    auto& c = go.AddComponent<TweenComponent>();
    c.kind = kind;
    c.to = to;
    c.duration = 0.5f;
    c.autoPlay = autoPlay;
    c.delay = delay;
    go.SetActive(active);
    return c;
  }
};

TEST_F(TweenComponentTest, RestartAllReachesInactiveChildrenAndDisabledComponents) {
  // A lock icon: the lock pops, its hidden shackle drops, a disabled glow fades.
  auto& lock = GameObject::CreateWith<engine::RectTransform>("Lock");
  auto& pop = Add(lock, Kind::Scale, Vector3(1.2f, 1.2f, 1.2f));
  // These fields can still be set after Add because this component does not auto-play; they are
  // read when RestartAll starts it.
  pop.useFrom = true;
  pop.from = Vector3::zero();
  auto& shackle = GameObject::CreateWith<engine::RectTransform>("Shackle", &lock.transform());
  shackle.SetActive(false);
  Add(shackle, Kind::Anchor, Vector3(0.0f, -40.0f, 0.0f), true);
  auto& glow = GameObject::CreateWith<engine::RectTransform>("Glow", &shackle.transform());
  glow.AddComponent<engine::Image>().SetColor(engine::Color::white());
  Add(glow, Kind::Fade, Vector3::zero()).SetEnabled(false);
  // The explicit return type matters: a deduced one would drop the reference and return a copy of
  // the transform.
  auto anchored = [&]() -> engine::RectTransform& {
    return static_cast<engine::RectTransform&>(shackle.transform());
  };

  stepper.Step(30);
  EXPECT_EQ(lock.transform().localScale(), Vector3::one()) << "nothing plays by itself";
  EXPECT_EQ(anchored().anchoredPosition().y, 0.0f) << "never enabled, so never auto-played";

  tween::RestartAll(lock);
  EXPECT_EQ(lock.transform().localScale(), Vector3::zero()) << "the start shows at once";
  stepper.Step(25);
  EXPECT_EQ(lock.transform().localScale(), Vector3(1.2f, 1.2f, 1.2f));
  EXPECT_EQ(anchored().anchoredPosition().y, -40.0f);
  EXPECT_EQ(glow.GetComponent<engine::Image>()->color().a, 0.0f);

  // The second restart has to return to the values found before the first run, 0 and alpha 1, and
  // not take the current end values as a new start.
  tween::RestartAll(lock);
  EXPECT_EQ(anchored().anchoredPosition().y, 0.0f) << "back to where it first started";
  EXPECT_EQ(glow.GetComponent<engine::Image>()->color().a, 1.0f);
  stepper.Step(25);
  EXPECT_EQ(anchored().anchoredPosition().y, -40.0f);

  tween::RestartAll(lock, false);
  EXPECT_EQ(lock.transform().localScale(), Vector3::zero());
  EXPECT_EQ(anchored().anchoredPosition().y, -40.0f) << "the inactive child was left alone";
}

TEST_F(TweenComponentTest, AutoPlaysOnFirstEnableAndRestartsWithANewDelay) {
  auto& dash = GameObject::Create("DashBoard");
  auto& anim = Add(dash, Kind::LocalMove, Vector3(0.0f, 2.0f, 0.0f), true, 1.0f);
  int completed = 0;
  anim.onComplete.AddListener([&] { ++completed; });
  EXPECT_TRUE(anim.IsPlaying());
  // 1 s of delay plus 0.5 s of movement is 75 steps.
  stepper.Step(75);
  EXPECT_EQ(dash.transform().localPosition().y, 2.0f);
  EXPECT_EQ(completed, 1);

  dash.SetActive(false);
  dash.SetActive(true);
  EXPECT_FALSE(anim.IsPlaying()) << "only the first enabling plays it";
  anim.Play();
  EXPECT_FALSE(anim.IsPlaying()) << "a finished tween needs a restart";

  // The argument replaces the configured 1 s delay, so 25 steps are now enough to reach the end.
  anim.Restart(0.0f);
  EXPECT_EQ(dash.transform().localPosition().y, 0.0f);
  stepper.Step(25);
  EXPECT_EQ(dash.transform().localPosition().y, 2.0f);
  EXPECT_EQ(completed, 2);
}

TEST_F(TweenComponentTest, LoopsIdsUnscaledTimeAndRelativeEnds) {
  auto& train = GameObject::Create("Train");
  train.transform().SetLocalPosition(Vector3(5.0f, 0.0f, 0.0f));
  auto& anim = Add(train, Kind::LocalMove, Vector3(10.0f, 0.0f, 0.0f));
  anim.relative = true;
  anim.loops = 2;
  anim.loopType = tween::LoopType::Yoyo;
  anim.unscaledTime = true;
  anim.id = "train";
  // With scaled time stopped, only a tween on unscaled time can move. The relative end is 5 + 10 =
  // 15, reached after one turn, and the second yoyo turn leads back to 5.
  engine::Time::SetTimeScale(0.0f);
  anim.Play();
  stepper.Step(25);
  EXPECT_EQ(train.transform().localPosition().x, 15.0f);
  stepper.Step(25);
  EXPECT_EQ(train.transform().localPosition().x, 5.0f);
  anim.Restart();
  EXPECT_EQ(tween::Kill("train", true), 1);
  EXPECT_EQ(train.transform().localPosition().x, 5.0f) << "two yoyo turns end at the start";
}

TEST_F(TweenComponentTest, RotationFillAndValueKinds) {
  auto& claw = GameObject::Create("Claw");
  Add(claw, Kind::LocalRotate, Vector3(0.0f, 0.0f, -45.0f), true);
  auto& bar = GameObject::CreateWith<engine::RectTransform>("Bar");
  bar.AddComponent<engine::Image>().SetFillAmount(0.0f);
  // Fill and Value take their end from the x part of the target vector, here 1 and 100. Both
  // components sit on the same object, and adding the second switches that object off and on
  // without disturbing the first.
  Add(bar, Kind::Fill, Vector3(1.0f, 0.0f, 0.0f), true);
  auto& counter = Add(bar, Kind::Value, Vector3(100.0f, 0.0f, 0.0f), true);
  // Starts at a value outside the 0 to 100 range, so a listener that is never called cannot pass
  // unnoticed.
  float last = -1.0f;
  counter.onValue.AddListener([&](float v) { last = v; });
  stepper.Step(25);
  EXPECT_TRUE(claw.transform().localRotation() == engine::Quaternion::Euler(0.0f, 0.0f, -45.0f));
  EXPECT_EQ(bar.GetComponent<engine::Image>()->fillAmount(), 1.0f);
  EXPECT_EQ(last, 100.0f);
  EXPECT_EQ(counter.value(), 100.0f);
}

TEST_F(TweenComponentTest, AMissingTargetComponentWarnsAndPlaysNothing) {
  auto& plain = GameObject::Create("Plain");
  auto& anim = Add(plain, Kind::Fill, Vector3::one());
  anim.Restart();
  EXPECT_TRUE(engine::Debug::Contains("lacks the component"));
  EXPECT_FALSE(anim.IsPlaying());
  stepper.Step(30);
}

TEST_F(TweenComponentTest, ADestroyedTargetWarnsAndLeavesTheComponentsOwnObjectAlone) {
  auto& holder = GameObject::Create("Holder");
  auto& other = GameObject::Create("Other");
  auto& anim = Add(holder, Kind::LocalMove, Vector3(1.0f, 0.0f, 0.0f));
  // An unset target means the component's own object. A target that was set and then destroyed
  // must not be treated as unset, or the holder would move instead.
  anim.target = &other;
  engine::DestroyImmediate(other);
  anim.Restart();
  stepper.Step(30);
  EXPECT_TRUE(engine::Debug::Contains("its target was destroyed"));
  EXPECT_EQ(holder.transform().localPosition(), Vector3::zero());
}

TEST_F(TweenComponentTest, DestroyingTheComponentKillsItsTween) {
  auto& go = GameObject::Create("Go");
  auto& anim = Add(go, Kind::LocalMove, Vector3(1.0f, 0.0f, 0.0f), true);
  int completed = 0;
  anim.onComplete.AddListener([&] { ++completed; });
  // The handle is taken while the component exists, so the tween's state can still be asked for
  // after the component is gone.
  tween::Tween handle = anim.tween();
  stepper.Step(5);
  engine::Destroy(anim);
  // Together with the first 5 steps this passes the 25 the move needs, so a surviving tween would
  // have completed and reached 1.
  stepper.Step(30);
  EXPECT_FALSE(handle.IsActive());
  EXPECT_EQ(completed, 0);
  EXPECT_LT(go.transform().localPosition().x, 1.0f);
}

}  // namespace
