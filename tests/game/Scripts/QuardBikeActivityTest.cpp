/*
 * Drives a QuardBikeActivity through its button handlers and PlayTrain, then checks the pedal
 * materials, the train's position and the debug log. The fixture builds the activity and both
 * pedals before each test body, while a train exists only in tests that call AddTrain. Nothing
 * moves by itself: tweens and delayed calls advance when a test steps the shared stepper.
 */
#include "game/Scripts/QuardBikeActivity.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/platform/Debug.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Stepper.h"
#include "packages/tween/TweenComponent.h"
#include "packages/tween/Tweening.h"

namespace {

using engine::GameObject;

// The activity with the bike's pedal markers and a train, without the gameplay scene around.
class QuardBikeActivityTest : public ::testing::Test {
 protected:
  // The stepper and both materials are members with initializers, so they exist before this body
  // uses them, although they are declared further down.
  QuardBikeActivityTest() {
    engine::Debug::ClearLines();
    activity = &GameObject::Create("QuardBikeActivity").AddComponent<QuardBikeActivity>();
    activity->redMaterial = red;
    activity->whiteMaterial = white;
    activity->rightPress = &Pedal("RightPress");
    activity->leftPress = &Pedal("LeftPress");
    stepper.Step();
  }

  // Each pedal starts with a material of its own, neither red nor white, so a later match proves
  // that the activity assigned it.
  engine::MeshRenderer& Pedal(const std::string& name) {
    auto& pedal = GameObject::Create(name).AddComponent<engine::MeshRenderer>();
    pedal.sharedMaterial = engine::Material::Create(name);
    return pedal;
  }

  // The train covers 100 units along z in 10 s, and without autoPlay it stays put until PlayTrain.
  tween::TweenComponent& AddTrain() {
    auto& train = GameObject::Create("Train").AddComponent<tween::TweenComponent>();
    train.kind = tween::TweenComponent::Kind::Move;
    train.to = {0.0f, 0.0f, 100.0f};
    train.duration = 10.0f;
    train.autoPlay = false;
    activity->train = &train;
    return train;
  }

  engine::testing::Stepper stepper{0.1};
  std::shared_ptr<engine::Material> red = engine::Material::Create("Red");
  std::shared_ptr<engine::Material> white = engine::Material::Create("White");
  QuardBikeActivity* activity = nullptr;
};

struct PedalCase {
  const char* name;
  bool forward;
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const PedalCase& c, std::ostream* out) {
  *out << c.name;
}

class QuardBikePedalTest : public QuardBikeActivityTest,
                           public ::testing::WithParamInterface<PedalCase> {};

// The markers take the activity's own materials, not copies: one colour change shows on both.
TEST_P(QuardBikePedalTest, TheGearLightsOnePedalRedAndTheOtherWhite) {
  const bool forward = GetParam().forward;
  if (forward)
    activity->ForwardPressBTN();
  else
    activity->BackwardPressBTN();
  const auto& expectedRight = forward ? red : white;
  const auto& expectedLeft = forward ? white : red;
  EXPECT_EQ(activity->rightPress->sharedMaterial, expectedRight);
  EXPECT_EQ(activity->leftPress->sharedMaterial, expectedLeft);
  EXPECT_EQ(activity->rightPress->material(), expectedRight) << "no copy was made";
}

// The generated names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Gears, QuardBikePedalTest,
                         ::testing::Values(PedalCase{"Forward", true},
                                           PedalCase{"Backward", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuardBikeActivityTest, GearSwitchesBackAndForthSwapTheMaterials) {
  activity->BackwardPressBTN();
  activity->ForwardPressBTN();
  EXPECT_EQ(activity->rightPress->sharedMaterial, red);
  EXPECT_EQ(activity->leftPress->sharedMaterial, white);
}

TEST_F(QuardBikeActivityTest, PedalsThatAreGoneAreLeftAlone) {
  engine::Destroy(activity->rightPress->gameObject());
  stepper.Step();
  activity->BackwardPressBTN();
  EXPECT_EQ(activity->leftPress->sharedMaterial, red);
}

TEST_F(QuardBikeActivityTest, TheTrainRestartsFromItsStartAtEveryRide) {
  tween::TweenComponent& train = AddTrain();
  activity->PlayTrain();
  stepper.StepFor(5.0);
  const float halfway = train.transform().position().z;
  // At an even pace 5 s of 10 s would give 50; the low bound of 10 leaves room for easing.
  EXPECT_GT(halfway, 10.0f);
  activity->PlayTrain();
  stepper.Step();
  // One 0.1 s step after a restart is about 1 unit at an even pace, far under half of 50; a train
  // that had merely continued would be past halfway.
  EXPECT_LT(train.transform().position().z, halfway * 0.5f);
}

TEST_F(QuardBikeActivityTest, ARideWithoutTheGameplaySceneOnlyWarns) {
  // AddTrain was not called, so the activity has no train here.
  activity->PlayTrain();
  EXPECT_TRUE(engine::Debug::Contains("QuardBikeActivity: no train animation to play"));
  stepper.StepFor(1.5);
  EXPECT_EQ(tween::ActiveCount(), 0) << "the win's delayed call ran and found no game";
}

}  // namespace
