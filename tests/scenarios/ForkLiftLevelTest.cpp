#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/ForkLiftActivity.h"
#include "game/Scripts/ForkLiftUpDown.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Tutorial.h"
#include "tests/game/content/LevelHarness.h"

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60.0;
// On the load's pallets, and well inside the drop place behind the truck.
constexpr Vector3 kAtLoad{0.0f, 0.0f, 28.0f};
constexpr Vector3 kAtDrop{10.0f, 0.0f, 72.0f};

bool Shown(const char* name) {
  GameObject* object = gameplaytest::Find(name);
  return object && object->activeInHierarchy();
}

// Where the cockpit's Up button is on screen, now.
engine::Vector2 UpOnScreen(GameObject& button) {
  const Vector3 at = engine::Camera::main()->WorldToScreenPoint(button.transform().position());
  EXPECT_GT(at.z, 0.0f) << "the button is in front of the camera";
  return {at.x, at.y};
}

class ForkLiftLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = leveltest::StartLevel(stepper, {"lvl5", false, 5});
    ASSERT_TRUE(game);
    ASSERT_TRUE(game->GetCar);
    ASSERT_TRUE(ForkLiftActivity::Instance);
  }

  void Teleport(Vector3 position) {
    game->GetCar->transform().SetPosition(position);
    game->GetCar->transform().SetRotation(engine::Quaternion::identity());
    if (auto* body = game->GetCar->GetComponent<engine::Rigidbody>()) {
      body->SetVelocity(Vector3::zero());
      body->SetAngularVelocity(Vector3::zero());
    }
  }

  void TapSkip() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&gameplaytest::Find("SkipBTN")->transform());
    ASSERT_TRUE(rect);
    engine::InputSimulator::Tap(0, rect->screenRect().center());
    stepper.Step(3);
  }

  ForkLiftUpDown& Up() { return *ForkLiftUpDown::Instance; }
  float ForkHeight() const {
    return SetReferenceCarGameObject::Instance->forkLiftUpDown_Part->localPosition().y;
  }

  engine::testing::Stepper stepper{kFrame};
  GameManager* game = nullptr;
  engine::PointerEventData data;
};

TEST_F(ForkLiftLevelTest, TheLevelComesWithTheForkLiftItsCutSceneAndItsButtons) {
  EXPECT_TRUE(SetReferenceCarGameObject::Instance->is_ForkLift);
  ASSERT_TRUE(ForkLiftUpDown::Instance);
  EXPECT_EQ(Up().buttonType, ForkLiftUpDown::ButtonType::Up);
  EXPECT_TRUE(Shown("SkipBTN"));
  EXPECT_TRUE(Shown("CutSceneCamera"));
  EXPECT_FALSE(Shown("DropPlace")) << "closed until the load is on the fork";
  EXPECT_TRUE(Shown("StopCollider"));
  ASSERT_TRUE(Tutorial::Instance);
  EXPECT_TRUE(Tutorial::Instance->fiveLevelPicUp_Indecator);

  // Left alone, the truck arrives and the cut-scene ends by itself.
  stepper.StepFor(3.5);
  EXPECT_FALSE(Shown("SkipBTN"));
  EXPECT_FALSE(Shown("CutSceneCamera"));
  EXPECT_NEAR(ForkLiftActivity::Instance->truck->result().percent, 1.0, 1e-6);
}

TEST_F(ForkLiftLevelTest, TheSkipButtonEndsTheCutSceneAtOnce) {
  TapSkip();
  EXPECT_DOUBLE_EQ(ForkLiftActivity::Instance->truck->result().percent, 1.0);
  EXPECT_DOUBLE_EQ(ForkLiftActivity::Instance->workerSpline->result().percent, 1.0);
  EXPECT_FALSE(Shown("SkipBTN"));
  EXPECT_FALSE(Shown("CutSceneCamera"));
}

// The player's road through the level: to the load, Up to take it and lift it, to the truck,
// and the drop lowers the fork and wins.
TEST_F(ForkLiftLevelTest, TheLoadGoesOntoTheTruckAndTheLevelIsWon) {
  TapSkip();
  stepper.StepFor(2.5);
  Teleport(kAtLoad);
  stepper.Step(3);
  ASSERT_TRUE(ForkLiftActivity::Instance->isTrigger_PickUp);
  EXPECT_TRUE(Shown("PickUpIndicator"));

  GameObject& load = *gameplaytest::Find("Load");
  Up().OnPointerDown(data);
  stepper.StepFor(1.0);
  Up().OnPointerUp(data);
  EXPECT_EQ(load.transform().parent(),
            SetReferenceCarGameObject::Instance->forkLiftUpDown_Part->GetChild(0));
  EXPECT_GT(ForkHeight(), 2.3f) << "held for a second";
  EXPECT_TRUE(gameplaytest::Logged("level_5_forklift"));
  EXPECT_EQ(GetLevelReference::Instance->targetCounter, 1);
  EXPECT_TRUE(Shown("DropPlace"));
  EXPECT_FALSE(Shown("StopCollider"));
  EXPECT_FALSE(Shown("PickUpIndicator"));

  Teleport(kAtDrop);
  stepper.Step(3);
  EXPECT_FALSE(game->isWin);
  stepper.StepFor(3.0);
  EXPECT_TRUE(Shown("DropCamera"));
  ASSERT_TRUE(stepper.StepUntil([&] { return game->isWin; }, 5.0));
  EXPECT_NEAR(ForkHeight(), Up().minDown, 1e-3f);
  EXPECT_FALSE(Shown("DropCamera"));
  EXPECT_EQ(load.transform().parent(),
            SetReferenceCarGameObject::Instance->forkLiftUpDown_Part->GetChild(0));
}

// The player's finger on the cockpit's Up button, through the camera: the button takes it while
// the fork lift still rolls onto the load, and once stopped there the press takes the load and
// lifts the fork while held.
TEST_F(ForkLiftLevelTest, TouchingTheUpButtonAtTheLoadLiftsTheFork) {
  TapSkip();
  stepper.StepFor(2.5);
  Teleport(kAtLoad);
  stepper.StepFor(2.5);  // the camera settles at the driver's eye
  ASSERT_TRUE(engine::Camera::main());
  GameObject& button = Up().gameObject();
  game->GetCar->GetComponent<engine::Rigidbody>()->SetVelocity({0.0f, 0.0f, 10.0f});
  stepper.Step(2);
  GameObject* hit = engine::EventSystem::Raycast(UpOnScreen(button));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit, &button) << "the ray lands on " << hit->name();

  Teleport(kAtLoad);
  stepper.StepFor(2.5);
  ASSERT_TRUE(ForkLiftActivity::Instance->isTrigger_PickUp);
  const float before = ForkHeight();
  const engine::Vector2 point = UpOnScreen(button);
  engine::InputSimulator::Press(0, point);
  stepper.StepFor(1.0);
  engine::InputSimulator::Release(0, point);
  stepper.Step(2);
  EXPECT_GT(ForkHeight(), before + 1.0f) << "held for a second";
  EXPECT_EQ(gameplaytest::Find("Load")->transform().parent(),
            SetReferenceCarGameObject::Instance->forkLiftUpDown_Part->GetChild(0));
  EXPECT_EQ(GetLevelReference::Instance->targetCounter, 1);
}

// A reload in the middle of the level: the fork tweens, the 3 s hint and the cut-scene's steps
// of the old scene run none of their work in the new one.
TEST_F(ForkLiftLevelTest, AReloadMidwayRunsNoneOfTheOldScenesSteps) {
  Teleport(kAtLoad);
  stepper.Step(3);
  Up().OnPointerDown(data);
  stepper.Step(2);
  Up().OnPointerUp(data);
  engine::SceneManager::LoadScene("GamePlay");
  stepper.Step(2);
  ASSERT_TRUE(stepper.StepUntil(
      [] {
        return gameplaytest::CurrentGameManager() &&
               gameplaytest::CurrentGameManager()->sceneLoaded;
      },
      5.0));
  ASSERT_TRUE(Tutorial::Instance);
  const int hintLine = Tutorial::Instance->dialougeCounter;
  engine::Debug::ClearLines();
  stepper.StepFor(0.5);
  ASSERT_TRUE(ForkLiftActivity::Instance);
  EXPECT_FALSE(ForkLiftActivity::Instance->isTrigger_PickUp);
  EXPECT_TRUE(ForkLiftActivity::Instance->handleClick);
  stepper.StepFor(4.0);
  EXPECT_EQ(Tutorial::Instance->dialougeCounter, hintLine) << "no hint from the old button";
  EXPECT_FALSE(gameplaytest::Logged("level_5_forklift"));
}

}  // namespace
