/*
 * Plays the levels with passengers from the start to the win, and once through a reload in the
 * middle of the boarding. Start loads the level and clears the connection popup, DriveUntil steers
 * until a condition holds, and BoardEveryone must come before DropEveryone, which expects the
 * passengers to be aboard and the second target to be current. The flag for the held finger is
 * shared by the driving and releasing helpers, so one drive can end with the wheel held and the
 * next carry on from there. The scene's singletons are looked up at each use, which keeps the
 * helpers valid after a reload.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "content/Content.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PickAndDropActivity.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Tutorial.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/vcam/VirtualCamera.h"
#include "packages/vehicle/CenterOfMass.h"
#include "tests/game/AdMob/AdMobTestSupport.h"
#include "tests/game/content/LevelHarness.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using leveltest::FingerAt;

constexpr double kFrame = 1.0 / 60.0;
// A null figure counts as not walking; an existing one is expected to carry an Animator. The gait
// is the name of the animator's bool, "IsWalk" or "IsRunning" in these tests.
bool Walking(const engine::Ref<GameObject>& figure, const char* gait) {
  return figure && figure->GetComponent<engine::Animator>()->GetBool(gait);
}

// The passenger and ambulance levels in the real "GamePlay", driven as a player does: hold the
// wheel and steer for the arrow's target; at the pickup the controls go while the passengers
// come aboard, and the player takes the wheel again once it is back.
class PassengerLevelsTest : public ::testing::Test {
 protected:
  void Start(const char* scene, int number) {
    game = leveltest::StartLevel(stepper, {scene, false, number});
    ASSERT_TRUE(game && game->GetCar);
    ASSERT_TRUE(PickAndDropActivity::Instance);
    // The even levels ask for a connection; a player gets past their popup by going online.
    if (gameplaytest::Find("NoInternetPopup")) {
      admob_test::SetOnline(true);
      ASSERT_TRUE(stepper.StepUntil([] { return !gameplaytest::Find("NoInternetPopup"); }, 1.5));
    }
    // Half a second lets the car settle on its wheels before anyone steers.
    stepper.StepFor(0.5);
  }

  PickAndDropActivity& Activity() const { return *PickAndDropActivity::Instance; }
  bool WheelShown() const {
    return SteeringWheelC::Instance && SteeringWheelC::Instance->isActiveAndEnabled();
  }

  // Holds and steers while the wheel is there; lets go while it is hidden. True once `done`.
  bool DriveUntil(const std::function<bool()>& done, double limitSeconds) {
    // The condition is tested before the wheel, so a goal that also hides the controls ends the
    // drive at once. It may return with the finger still down; callers that are finished with the
    // wheel call LetGo themselves.
    const bool reached = stepper.StepUntil(
        [&] {
          // A failed level also stops the stepping, so that the time limit isn't waited out; the
          // return below turns that case into false.
          if (done() || game->isFailed) return true;
          if (!WheelShown()) {
            LetGo();
            return false;
          }
          const Vector2 centre = SteeringWheelC::Instance->wheelTR->screenPosition();
          // A new hold begins with a press at angle 0, and steering moves follow from the next
          // check on. After the wheel has been hidden, holding is false, so its return leads to a
          // fresh press.
          if (!holding) {
            engine::InputSimulator::Press(0, FingerAt(centre, 0.0f));
            holding = true;
            return false;
          }
          engine::InputSimulator::Move(0, FingerAt(centre, leveltest::SteeringForTarget(*game)));
          return false;
        },
        limitSeconds);
    return reached && !game->isFailed;
  }

  void LetGo() {
    // Makes repeated calls harmless: the drive may already have let go when the wheel was hidden.
    if (!holding) return;
    engine::InputSimulator::Release(0);
    holding = false;
  }

  // To the pickup and through the boarding, up to the wheel coming back.
  void BoardEveryone(const char* gait) {
    // If the boarding is already under way, as in the ambulance test, this ends on its first check
    // without touching the wheel.
    ASSERT_TRUE(DriveUntil([this] { return Activity().isMoving; }, 40.0));
    LetGo();
    EXPECT_EQ(GetLevelReference::Instance->targetCounter, 1);
    // On level 8 this gives "level_8_pickup".
    const std::string pickup = "level_" + std::to_string(game->ClassicLevel()) + "_pickup";
    EXPECT_TRUE(gameplaytest::Logged(pickup));
    for (const auto& passenger : Activity().pickUpCharacters) EXPECT_TRUE(Walking(passenger, gait));
    EXPECT_FALSE(game->GetCar->GetComponent<CarController>()->enabled());
    ASSERT_TRUE(stepper.StepUntil([this] { return !Activity().isMoving; }, 20.0));
    for (const auto& passenger : Activity().pickUpCharacters)
      EXPECT_FALSE(passenger->activeSelf()) << passenger->name() << " is aboard";
    EXPECT_TRUE(game->GetCar->GetComponent<CarController>()->enabled());
    EXPECT_TRUE(GetLevelReference::Instance->target[1]->gameObject().activeSelf());
    EXPECT_EQ(Tutorial::Instance->dialougeCounter, 1);
    EXPECT_FALSE(game->isWin);
  }

  // On to the drop: the win comes at once, the passengers get out a second later and walk off.
  void DropEveryone(const char* gait) {
    ASSERT_TRUE(DriveUntil([this] { return game->isWin; }, 60.0));
    LetGo();
    EXPECT_TRUE(gameplaytest::Logged("level_" + std::to_string(game->ClassicLevel()) + "_win"));
    const auto& passengers = Activity().pickUpCharacters;
    // At the moment of the win the passengers are still hidden; the check 1.1 s later falls just
    // after they get out.
    EXPECT_FALSE(passengers.front()->activeSelf());
    stepper.StepFor(1.1);
    // This position is kept for the later checks: the passengers go from within 6 units of it to
    // beyond 12, and the car itself may drift less than 0.5 from it.
    const Vector3 car = game->GetCar->transform().position();
    for (const auto& passenger : passengers) {
      EXPECT_TRUE(passenger->activeSelf());
      EXPECT_TRUE(Walking(passenger, gait));
      EXPECT_LT(Vector3::Distance(passenger->transform().position(), car), 6.0f);
    }
    stepper.StepFor(5.2);
    for (const auto& passenger : passengers) {
      EXPECT_FALSE(Walking(passenger, gait)) << passenger->name() << " has arrived";
      EXPECT_EQ(passenger->transform().position().y, 0.0f);
      EXPECT_GT(Vector3::Distance(passenger->transform().position(), car), 12.0f);
    }
    EXPECT_LT(Vector3::Distance(game->GetCar->transform().position(), car), 0.5f)
        << "the car stays on its wheels with its hull switched off";
    EXPECT_FALSE(game->isFailed);
  }

  engine::testing::Stepper stepper{kFrame};
  GameManager* game = nullptr;
  bool holding = false;
};

TEST_F(PassengerLevelsTest, ThePassengersBoardAtTheBusStopAndGetOutAtTheStation) {
  Start("lvl8", content::kPassengerLevel);
  ASSERT_EQ(Activity().pickUpCharacters.size(), 3u) << "a roomy phone takes all three";
  EXPECT_FALSE(Activity().isAmbulanceLevel);
  // Asserted before the boarding because the object is dereferenced after it, when it should be
  // switched off.
  ASSERT_TRUE(Activity().collider_false);
  EXPECT_TRUE(game->GetCar->GetComponent<vehicle::CenterOfMass>()) << "the car can be rocked";
  BoardEveryone("IsWalk");
  EXPECT_FALSE(Activity().collider_false->activeSelf());
  DropEveryone("IsWalk");
}

TEST_F(PassengerLevelsTest, TheAmbulanceOpensItsDoorsForThePatientsAndTakesThemToHospital) {
  Start("lvl11", content::kAmbulanceLevel);
  const SetReferenceCarGameObject& van = *SetReferenceCarGameObject::Instance;
  ASSERT_TRUE(van.ambulance_RightDoor && van.ambulance_LeftDoor);
  EXPECT_EQ(van.vehicleCharacters.size(), 2u);
  EXPECT_FALSE(van.isPoliceCar || van.isTruck || van.is_FireTruck) << "an ordinary vehicle";
  ASSERT_TRUE(Activity().isAmbulanceLevel);
  GameObject& camera = *Activity().virtualAmbulance_Camera;
  EXPECT_FALSE(camera.activeSelf());
  EXPECT_FALSE(Activity().ambulanceLevel_Target->activeSelf());

  ASSERT_TRUE(DriveUntil([this] { return Activity().isMoving; }, 40.0));
  LetGo();
  EXPECT_TRUE(camera.GetComponent<vcam::VirtualCamera>()->isLive()) << "the boarding view";
  stepper.StepFor(6.1);
  // The doors swing 120 degrees in opposite directions: 240 is -120 expressed in the 0 to 360
  // range.
  EXPECT_NEAR(van.ambulance_RightDoor->localEulerAngles().y, 240.0f, 0.5f);
  EXPECT_NEAR(van.ambulance_LeftDoor->localEulerAngles().y, 120.0f, 0.5f);
  EXPECT_TRUE(Activity().isMoving) << "the patients reach the open doors";
  BoardEveryone("IsRunning");
  EXPECT_TRUE(Activity().ambulanceLevel_Target->activeSelf());
  EXPECT_TRUE(camera.activeSelf()) << "until the doors have shut";

  // The player already drives on while the doors shut. No LetGo follows, so DropEveryone continues
  // with the same press.
  ASSERT_TRUE(DriveUntil([&camera] { return !camera.activeSelf(); }, 3.0));
  EXPECT_NEAR(van.ambulance_RightDoor->localEulerAngles().y, 0.0f, 0.01f);
  EXPECT_NEAR(van.ambulance_LeftDoor->localEulerAngles().y, 0.0f, 0.01f);
  for (const auto& cleared : Activity().ambulanceLevel_Hadals) EXPECT_FALSE(cleared->activeSelf());
  DropEveryone("IsRunning");
}

// A reload while the passengers walk to the car: the new level's passengers wait again and no
// step of the old boarding (its end, the controls, the hint) reaches the new scene.
TEST_F(PassengerLevelsTest, AReloadDuringTheBoardingRunsNoneOfIt) {
  Start("lvl8", content::kPassengerLevel);
  ASSERT_TRUE(DriveUntil([this] { return Activity().isMoving; }, 40.0));
  LetGo();
  // Half a second into the boarding the passengers are still on their way, so the reload cuts it
  // off with steps left to run.
  stepper.StepFor(0.5);
  engine::SceneManager::LoadScene("GamePlay");
  stepper.Step(2);
  ASSERT_TRUE(stepper.StepUntil(gameplaytest::GamePlayReady, 5.0));
  // The first boarding has already logged its pickup, so the lines are cleared to make the checks
  // below speak only for the time after the reload.
  engine::Debug::ClearLines();
  // The earlier pointer belongs to the scene that was replaced, so the fixture takes the new
  // scene's manager.
  game = gameplaytest::CurrentGameManager();
  // Nobody drives during these 8 s, so a boarding seen here could only be left over from the old
  // scene.
  stepper.StepFor(8.0);
  for (const auto& line : engine::Debug::Lines()) EXPECT_NE(line.text, "ok") << "a boarding ended";
  EXPECT_FALSE(gameplaytest::Logged("level_8_pickup"));
  EXPECT_FALSE(Activity().isMoving);
  EXPECT_EQ(Tutorial::Instance->dialougeCounter, 0);
  EXPECT_EQ(GetLevelReference::Instance->targetCounter, 0);
  for (const auto& passenger : Activity().pickUpCharacters) {
    EXPECT_TRUE(passenger->activeSelf());
    EXPECT_FALSE(Walking(passenger, "IsWalk"));
  }
}

}  // namespace
