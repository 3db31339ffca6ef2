#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CranePicker.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PushBTN.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/SteeringUpdate.h"
#include "game/Scripts/VehicleSound.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/bezier/BezierPath.h"
#include "packages/bezier/PathCreator.h"
#include "tests/game/Scripts/GamePlayHarness.h"
#include "tests/game/content/LevelHarness.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using leveltest::FingerAt;
using Mirthwood::Essentials::Audio::AudioManager;

constexpr double kFrame = 1.0 / 60.0;
Quaternion CockpitWheelAt(float wheelAngle) {
  return Quaternion::Euler(13.47f, 0.0f, -wheelAngle);
}

// The cockpit and the engine sound of content's own "GamePlay" on level 1, worked by touch.
class GamePlayCockpitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gameplaytest::ResetGameState();
    game = gameplaytest::StartGamePlay(stepper);
    ASSERT_TRUE(game && game->GetCar);
    guide = game->GetCar->GetComponentInChildren<SteeringUpdate>();
    button = game->GetCar->GetComponentInChildren<PushBTN>();
    ASSERT_TRUE(guide && guide->guidePath && guide->pathComponent) << "the vehicle's guide path";
    ASSERT_TRUE(button) << "the vehicle's push button";
    ASSERT_TRUE(DashBoard::Instance && !DashBoard::Instance->steerings.empty());
    audio = AudioManager::Manager.get();
    ASSERT_TRUE(audio);
  }

  Vector2 WheelCentre() const { return SteeringWheelC::Instance->wheelTR->screenPosition(); }

  // Holds the wheel and turns it to `angle`, the finger moving a little each frame.
  void HoldWheelAt(float angle) {
    engine::InputSimulator::Press(0, FingerAt(WheelCentre(), 0.0f));
    stepper.Step(2);
    for (int step = 1; step <= 10; ++step) {
      engine::InputSimulator::Move(0, FingerAt(WheelCentre(), angle * step / 10.0f));
      stepper.Step();
    }
    stepper.Step();
  }

  void LetGo() {
    engine::InputSimulator::Release(0);
    stepper.Step(2);
  }

  // The first drive takes the menu away, so taps reach the cockpit.
  void DriveOff() {
    engine::InputSimulator::Press(0, WheelCentre());
    ASSERT_TRUE(stepper.StepUntil([] { return gameplaytest::Logged("level_1_start_of"); }, 2.0));
    LetGo();
  }

  void Tap(const std::string& name) {
    ASSERT_TRUE(gameplaytest::TapWidget(name)) << name;
    stepper.Step(3);
  }

  // A finger on the push button, where the camera shows it.
  void TapPushButton() {
    const Vector3 at = engine::Camera::main()->WorldToScreenPoint(button->transform().position());
    const Vector2 point{at.x, at.y};
    ASSERT_EQ(engine::EventSystem::Raycast(point), &button->gameObject()) << "the camera sees it";
    engine::InputSimulator::Tap(0, point);
    stepper.Step(3);
  }

  float BendX() const { return guide->guidePath->GetPoint(3).x; }

  engine::AudioSource& Running() const { return *audio->audioSource_ForRunningVehicle; }
  engine::AudioSource& Idle() const { return *audio->audioSource_ForIdleVehicle; }
  engine::AudioSource& Siren() const { return *audio->audioSource_ForPoliceSRN; }
  engine::AudioSource& TruckReverse() const { return *audio->audioSource_Truck; }

  static std::string ClipName(const engine::AudioSource& source) {
    return source.clip ? source.clip->name() : "";
  }

  engine::testing::Stepper stepper{kFrame};
  GameManager* game = nullptr;
  SteeringUpdate* guide = nullptr;
  PushBTN* button = nullptr;
  AudioManager* audio = nullptr;
};

// The 3-D wheel stands leaning toward the driver at rest, and follows the on-screen wheel by a
// tenth of a second's share of the way every frame; the guide path's far end bends with it.
TEST_F(GamePlayCockpitTest, TheCockpitWheelAndTheGuidePathFollowTheOnScreenWheel) {
  engine::Transform& cockpitWheel = DashBoard::Instance->steerings[0]->transform();
  stepper.StepFor(1.0);
  EXPECT_LT(Quaternion::Angle(cockpitWheel.localRotation(), CockpitWheelAt(0.0f)), 0.1f);
  EXPECT_FLOAT_EQ(BendX(), 0.0f);

  HoldWheelAt(90.0f);
  SteeringWheelC& wheel = *SteeringWheelC::Instance;
  ASSERT_GT(wheel.wheelAngle, 45.0f) << "turned right";
  const Quaternion before = cockpitWheel.localRotation();
  const float bendBefore = BendX();
  stepper.Step();
  const Quaternion expected = Quaternion::Slerp(before, CockpitWheelAt(wheel.wheelAngle),
                                                10.0f * static_cast<float>(kFrame));
  EXPECT_LT(Quaternion::Angle(cockpitWheel.localRotation(), expected), 0.05f);
  const float reach = 5.0f * wheel.m_value;
  EXPECT_NEAR(BendX(), bendBefore + (reach - bendBefore) * 0.1f, 1e-4f);

  stepper.StepFor(1.0);
  EXPECT_LT(Quaternion::Angle(cockpitWheel.localRotation(), CockpitWheelAt(wheel.wheelAngle)),
            0.5f);
  EXPECT_NEAR(BendX(), 5.0f * wheel.m_value, 0.02f) << "the wheel's value times the reach";
  // What is drawn along the path follows the moved point.
  bezier::PathCreator& creator = *guide->pathComponent;
  const bezier::VertexPath& path = creator.path();
  const Vector3 end = creator.transform().TransformPoint(guide->guidePath->GetPoint(3));
  EXPECT_LT(Vector3::Distance(path.GetPoint(path.NumPoints() - 1), end), 1e-3f);
  LetGo();
}

// In reverse the same wheel bends the path the other way; once the level is won the path stays
// as it was, though the hidden wheel reads straight again.
TEST_F(GamePlayCockpitTest, TheGuidePathBendsTheOtherWayInReverseAndStopsAtTheWin) {
  DriveOff();
  Tap("SwitchGearBTN");
  ASSERT_FALSE(Refrence::Instance->CameraHandle->ForwardGear);
  HoldWheelAt(90.0f);
  stepper.StepFor(1.0);
  ASSERT_GT(SteeringWheelC::Instance->m_value, 0.2f) << "turned right";
  EXPECT_NEAR(BendX(), -5.0f * SteeringWheelC::Instance->m_value, 0.02f);

  game->win();
  stepper.Step();
  const float atTheWin = BendX();
  EXPECT_FLOAT_EQ(SteeringWheelC::Instance->m_value, 0.0f) << "the wheel went with the win";
  stepper.StepFor(1.0);
  EXPECT_FLOAT_EQ(BendX(), atTheWin);
  LetGo();
}

// On a car the push button works the crane's hook: the press reaches it and the button travels
// down and back, 0.2 s each way; on a level without a crane the press does nothing at all.
TEST_F(GamePlayCockpitTest, ThePushButtonWorksTheCraneWhenTheLevelHasOne) {
  DriveOff();
  stepper.StepFor(2.5);  // the camera settles at the driver's eye
  engine::Transform& pose = button->transform();
  const Vector3 rest = pose.localPosition();
  EXPECT_NEAR(rest.y, 0.2107608f, 1e-6f);

  engine::Debug::ClearLines();
  TapPushButton();
  EXPECT_TRUE(engine::Debug::Contains("PushBTN: no crane on this level"));
  stepper.StepFor(0.2);
  EXPECT_FLOAT_EQ(pose.localPosition().y, rest.y) << "no motion without a crane";

  auto& picker = engine::GameObject::Create("CraneHook").AddComponent<CranePicker>();
  picker.isWood = true;
  stepper.Step();
  engine::Debug::ClearLines();
  TapPushButton();
  EXPECT_FALSE(picker.isWood) << "the press went to the crane's hook, which picked";
  stepper.StepFor(0.2 - 3 * kFrame);
  EXPECT_NEAR(pose.localPosition().y, 0.0f, 0.02f) << "pressed in";
  stepper.StepFor(0.3);
  EXPECT_NEAR(pose.localPosition().y, rest.y, 1e-4f) << "back at rest";
}

struct SirenCase {
  const char* name;
  bool police;
  const char* clip;
  float volume;
};

void PrintTo(const SirenCase& c, std::ostream* os) {
  *os << c.name;
}

class GamePlaySirenTest : public GamePlayCockpitTest,
                          public ::testing::WithParamInterface<SirenCase> {};

// The siren runs from the vehicle's start; each press toggles it and its lights: off, on at the
// vehicle's own clip and volume, off again.
TEST_P(GamePlaySirenTest, EachPressTogglesTheSirenAndItsLights) {
  const SirenCase& c = GetParam();
  SetReferenceCarGameObject& sheet = *SetReferenceCarGameObject::Instance;
  sheet.isPoliceCar = c.police;
  sheet.is_FireTruck = !c.police;
  auto& lights = engine::GameObject::Create("SirenLights", &game->GetCar->transform());
  sheet.policeCarSRN = &lights;
  DriveOff();
  stepper.StepFor(3.0);
  ASSERT_TRUE(Siren().isPlaying()) << "started with the vehicle";
  EXPECT_EQ(ClipName(Siren()), c.clip);

  TapPushButton();
  EXPECT_FALSE(Siren().isPlaying());
  EXPECT_FALSE(lights.activeSelf());
  TapPushButton();
  EXPECT_TRUE(Siren().isPlaying());
  EXPECT_EQ(ClipName(Siren()), c.clip);
  EXPECT_FLOAT_EQ(Siren().volume, c.volume);
  EXPECT_TRUE(lights.activeSelf());
  TapPushButton();
  EXPECT_FALSE(Siren().isPlaying());
  EXPECT_FALSE(lights.activeSelf());
  EXPECT_FALSE(engine::Debug::Contains("CranePicker.PushButton")) << "no crane on a siren";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, GamePlaySirenTest,
                         ::testing::Values(SirenCase{"PoliceCar", true, "PoliceCar", 0.2f},
                                           SirenCase{"FireTruck", false, "FireTruckSRN", 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Holding the wheel plays the running loop over the idle one, as loud as the car is fast
// (capped at 0.7); letting go fades it back to the idle loop.
TEST_F(GamePlayCockpitTest, TheRunningLoopFollowsTheSpeedWhileTheWheelIsHeld) {
  stepper.StepFor(3.2);
  ASSERT_TRUE(Idle().isPlaying());
  EXPECT_EQ(ClipName(Idle()), "Engine_Idle");
  const CarController& car = *game->GetCar->GetComponent<CarController>();

  engine::InputSimulator::Press(0, WheelCentre());
  stepper.Step(2);
  ASSERT_TRUE(Running().isPlaying());
  EXPECT_EQ(ClipName(Running()), "Engine_Loop");
  EXPECT_TRUE(engine::Debug::Contains("Truck False"));
  float loudest = 0.0f;
  for (int frame = 0; frame < 240; ++frame) {
    stepper.Step();
    const float share = std::min(std::abs(car.forwardSpeed()) / car.maxSpeed, 1.0f);
    ASSERT_NEAR(Running().volume, std::min(share, 0.7f), 1e-5f) << "frame " << frame;
    loudest = std::max(loudest, Running().volume);
  }
  EXPECT_GT(loudest, 0.3f) << "the car got going";
  EXPECT_NEAR(Idle().volume, 0.0f, 1e-4f) << "the idle loop faded out";

  LetGo();
  stepper.StepFor(1.1);
  EXPECT_NEAR(Running().volume, 0.0f, 1e-4f);
  EXPECT_NEAR(Idle().volume, 1.0f, 1e-4f);
}

// The truck's loop, and in reverse its reverse sound too; letting go stops the reverse sound.
TEST_F(GamePlayCockpitTest, TheTruckInReversePlaysItsLoopAndItsReverseSound) {
  SetReferenceCarGameObject::Instance->isTruck = true;
  DriveOff();
  Tap("SwitchGearBTN");
  ASSERT_FALSE(Refrence::Instance->CameraHandle->ForwardGear);
  engine::Debug::ClearLines();
  engine::InputSimulator::Press(0, WheelCentre());
  stepper.Step(2);
  EXPECT_TRUE(engine::Debug::Contains("Truck True"));
  EXPECT_EQ(ClipName(Running()), "TruckLoop");
  EXPECT_TRUE(TruckReverse().isPlaying());
  EXPECT_EQ(ClipName(TruckReverse()), "Truck");
  EXPECT_FLOAT_EQ(TruckReverse().volume, 0.5f);
  LetGo();
  EXPECT_FALSE(TruckReverse().isPlaying());
}

// While the crane works, the wheel's presses and releases leave the running source to it; a
// loop started before goes on following the speed until a release after the activity.
TEST_F(GamePlayCockpitTest, TheCraneActivityKeepsTheRunningSourceToItself) {
  GetLevelReference& level = *GetLevelReference::Instance;
  VehicleSound& sound = *VehicleSound::Instance;
  level.craneActivity_On = true;
  engine::InputSimulator::Press(0, WheelCentre());
  stepper.Step(2);
  EXPECT_FALSE(Running().isPlaying());
  EXPECT_FALSE(sound.isEngineSoundPlaying);
  LetGo();

  level.craneActivity_On = false;
  engine::InputSimulator::Press(0, WheelCentre());
  stepper.Step(2);
  ASSERT_TRUE(sound.isEngineSoundPlaying);
  level.craneActivity_On = true;
  LetGo();
  EXPECT_TRUE(sound.isEngineSoundPlaying) << "the release during the crane is ignored";
  level.craneActivity_On = false;
  engine::InputSimulator::Press(0, WheelCentre());
  stepper.Step(2);
  LetGo();
  EXPECT_FALSE(sound.isEngineSoundPlaying);
  stepper.StepFor(1.1);
  EXPECT_NEAR(Running().volume, 0.0f, 1e-4f);
}

}  // namespace
