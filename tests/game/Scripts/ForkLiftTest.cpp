/*
 * Checks the fork lift's Up and Down buttons and the step of the level that lifting the load
 * completes. ForkScene builds the level, the vehicle, the activity and the buttons by hand, and
 * the fixture then steps past the two seconds the buttons need to find the fork. A press goes
 * through the pointer handlers and ends as a tap or a hold depending on its length. An Up press at
 * the load also seats it on the fork, moves the level's target and camera on, and schedules the
 * next hint.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/PointerEventData.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/ForkLiftActivity.h"
#include "game/Scripts/ForkLiftUpDown.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Tutorial.h"
#include "packages/outline/Outline.h"

namespace {

using engine::GameObject;

// 1/20 s frames: 0.15 s is exactly three of them.
constexpr double kFrame = 0.05;
// Seconds the buttons wait before they look up the fork. A press tested earlier would have no fork
// to move.
constexpr float kStart = 2.0f;

// Counts log lines of every type that contain the text; a line that holds it twice still counts
// once.
int Lines(const std::string& text) {
  int count = 0;
  for (const auto& line : engine::Debug::Lines())
    if (line.text.find(text) != std::string::npos) ++count;
  return count;
}

// A fork lift's fork with its load seat, the activity, the two buttons and the level around them.
struct ForkScene {
  ForkLiftActivity* activity = nullptr;
  ForkLiftUpDown* up = nullptr;
  ForkLiftUpDown* down = nullptr;
  engine::Transform* fork = nullptr;
  engine::Transform* seat = nullptr;
  GetLevelReference* level = nullptr;
  Tutorial* hints = nullptr;
  GameObject* indicator = nullptr;
  GameObject* load = nullptr;
  GameObject* truckCollider = nullptr;
  GameObject* stopCollider = nullptr;
  GameObject* cameraCollider = nullptr;
  GameObject* secondTarget = nullptr;
  CameraOrbit* orbit = nullptr;

  // The order matters. Preferences switch to memory before the level is written, and the level and
  // vehicle come before the activity because its collider fields are copied from pointers that
  // BuildLevel sets. Up is created before Down, so Up is the one that claims the shared Instance.
  ForkScene() {
    engine::PlayerPrefs::UseMemory();
    engine::PlayerPrefs::SetInt("ClassicLevel", 5);
    engine::Debug::ClearLines();
    GameObject::Create("Services").AddComponent<CorvaneAssets::Firebase::FirebaseManager>();
    // The game manager only answers the stored level here; it never starts.
    auto& gameHolder = GameObject::Create("Game");
    gameHolder.SetActive(false);
    auto& locator = GameObject::Create("Refrence").AddComponent<Refrence>();
    locator.GameManager = &gameHolder.AddComponent<GameManager>();
    locator.CameraHandle = &GameObject::Create("CameraHandle").AddComponent<CameraHandle>();
    orbit = &GameObject::Create("Orbit").AddComponent<CameraOrbit>();
    BuildLevel();
    BuildVehicle();
    auto& activityObject = GameObject::Create("ForkLiftActivity");
    activity = &activityObject.AddComponent<ForkLiftActivity>();
    activity->truckCollider = truckCollider;
    activity->stopCollider = stopCollider;
    activity->cameraCollider = cameraCollider;
    up = &Button(ForkLiftUpDown::ButtonType::Up);
    down = &Button(ForkLiftUpDown::ButtonType::Down);
  }

  // Two targets and two camera positions give the lift one step to take, from index 0 to 1. The
  // second target and the colliders start in the opposite state to the one the lift leaves them
  // in, so each switch can be seen.
  void BuildLevel() {
    auto& reference = GameObject::Create("LevelReference").AddComponent<GetLevelReference>();
    reference.dialouges = {"Drive to the load.", "Lift it with the Up button.", "Now the truck."};
    reference.cameraPositions = {{0, 1, -3}, {0, 2, -6}};
    reference.target.emplace_back(&GameObject::Create("Target1").transform());
    secondTarget = &GameObject::Create("Target2");
    secondTarget->SetActive(false);
    reference.target.emplace_back(&secondTarget->transform());
    level = &reference;
    hints = &GameObject::Create("Tutorial").AddComponent<Tutorial>();
    indicator = &GameObject::Create("PickUpIndicator");
    hints->fiveLevelPicUp_Indecator = indicator;
    truckCollider = &GameObject::Create("TruckCollider");
    truckCollider->SetActive(false);
    stopCollider = &GameObject::Create("StopCollider");
    cameraCollider = &GameObject::Create("CameraCollider");
    cameraCollider->SetActive(false);
    load = &GameObject::Create("Load");
    load->transform().SetPosition({0, 0, 20});
    load->AddComponent<engine::BoxCollider>();
    load->AddComponent<outline::Outline>();
  }

  // The fork starts at 1.12, its lower limit. The buttons reach it through forkLiftUpDown_Part on
  // the vehicle's sheet, and the seat is its child, so a seated load rises and falls with it.
  void BuildVehicle() {
    auto& car = GameObject::Create("ForkLift");
    auto& sheet = car.AddComponent<SetReferenceCarGameObject>();
    sheet.is_ForkLift = true;
    fork = &GameObject::Create("Fork", &car.transform()).transform();
    fork->SetLocalPosition({0, 1.12f, 2});
    seat = &GameObject::Create("Seat", fork).transform();
    sheet.forkLiftUpDown_Part = fork;
  }

  ForkLiftUpDown& Button(ForkLiftUpDown::ButtonType type) {
    auto& button = GameObject::Create(type == ForkLiftUpDown::ButtonType::Up ? "Up" : "Down")
                       .AddComponent<ForkLiftUpDown>();
    button.buttonType = type;
    return button;
  }

  // The vehicle's trigger has met the load.
  void AtLoad() {
    // Sets the two fields directly, so no physics contact is needed. A lift clears the flag, and
    // the tests read it afterwards to see whether one took place.
    activity->isTrigger_PickUp = true;
    activity->getPicUPObject = load;
  }

  float height() const { return fork->localPosition().y; }
  // Only the height changes; x and z stay as BuildVehicle set them.
  void SetHeight(float y) { fork->SetLocalPosition({0, y, 2}); }
};

class ForkLiftTest : public ::testing::Test {
 protected:
  // The scene is already built when this runs, as it is a member of the fixture. The two extra
  // frames put the clock safely past the buttons' wait, at 2.1 s.
  void SetUp() override { stepper.StepFor(kStart + 2 * kFrame); }

  // Presses the button, keeps it down for `frames` frames and lifts it.
  void Press(ForkLiftUpDown& button, int frames) {
    // No frame is stepped after the release, so a tap's tween has not run its course when this
    // returns. A caller that checks the height has to step on first.
    button.OnPointerDown(data);
    stepper.Step(frames);
    button.OnPointerUp(data);
  }

  // Declared before the scene, so it is constructed first and outlives the objects the scene
  // creates.
  engine::testing::Stepper stepper{kFrame};
  ForkScene scene;
  engine::PointerEventData data;
};

TEST_F(ForkLiftTest, TheButtonsFindTheForkTwoSecondsAfterTheirFirstFrame) {
  EXPECT_EQ(scene.up->forkLiftUpDown_Part.get(), scene.fork);
  EXPECT_EQ(scene.down->forkLiftUpDown_Part.get(), scene.fork);
  EXPECT_EQ(ForkLiftUpDown::Instance.get(), scene.up) << "the first button claims the field";
  EXPECT_EQ(ForkLiftActivity::Instance.get(), scene.activity);
}

TEST_F(ForkLiftTest, TheStartSetsTheOrbitAndHoldsTheHintsThroughTheCutScene) {
  EXPECT_FLOAT_EQ(scene.orbit->radius, 11.0f);
  EXPECT_FLOAT_EQ(scene.orbit->height, 14.0f);
  EXPECT_TRUE(scene.hints->stopDialouge) << "2 s in, the cut-scene still runs";
  // SetUp has used 2.1 s, and these 4.05 s bring the total to 6.15 s, just past the moment the
  // hints return.
  stepper.StepFor(1.0 + 3.0 + kFrame);
  EXPECT_FALSE(scene.hints->stopDialouge) << "the hints come back 6 s after the start";
}

// The length is given in frames of 0.05 s, so 1 or 2 frames make a tap and 3 or more a hold. The
// expected height is the one reached after any tween has ended.
struct PressCase {
  const char* name;
  ForkLiftUpDown::ButtonType button;
  float from;
  int frames;
  bool hitTruck;
  float expected;
};

void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

class ForkPressTest : public ForkLiftTest, public ::testing::WithParamInterface<PressCase> {};

// A press shorter than 0.15 s is a tap of 0.2 (tweened over 0.3 s); from 0.15 s on the fork moves
// at 1.5 per second, and no tap follows the release. The limits hold both ways.
TEST_P(ForkPressTest, MovesTheForkWithinItsLimits) {
  const PressCase& c = GetParam();
  scene.SetHeight(c.from);
  // Touching the truck blocks a downward tap but not a downward hold, as the two OnTheTruck cases
  // show: the tap stays at 2.0 while the hold still goes from 3.0 to 2.25.
  scene.activity->hitTruck = c.hitTruck;
  ForkLiftUpDown& button = c.button == ForkLiftUpDown::ButtonType::Up ? *scene.up : *scene.down;
  Press(button, c.frames);
  // Outlasts the 0.3 s tween of a tap, and would also reveal a tap wrongly added after a hold.
  stepper.StepFor(0.5);
  EXPECT_NEAR(scene.height(), c.expected, 1e-3f);
  EXPECT_FALSE(button.isPressed);
  EXPECT_FALSE(button.holdStarted);
  EXPECT_FLOAT_EQ(button.holdTimer, 0.0f);
}

// From the third frame on a press is held: each frame moves 1.5 x 0.05 = 0.075.
INSTANTIATE_TEST_SUITE_P(
    TapsAndHolds, ForkPressTest,
    ::testing::Values(
        PressCase{"UpTap", ForkLiftUpDown::ButtonType::Up, 1.12f, 2, false, 1.32f},
        PressCase{"UpTapAtTheTop", ForkLiftUpDown::ButtonType::Up, 3.5f, 1, false, 3.6f},
        PressCase{"UpTapAtTheLimit", ForkLiftUpDown::ButtonType::Up, 3.6f, 1, false, 3.6f},
        PressCase{"UpHold", ForkLiftUpDown::ButtonType::Up, 1.12f, 12, false, 1.87f},
        PressCase{"UpHoldToTheLimit", ForkLiftUpDown::ButtonType::Up, 3.3f, 40, false, 3.6f},
        PressCase{"DownTap", ForkLiftUpDown::ButtonType::Down, 2.0f, 2, false, 1.8f},
        PressCase{"DownTapAtTheBottom", ForkLiftUpDown::ButtonType::Down, 1.2f, 1, false, 1.12f},
        PressCase{"DownTapOnTheTruck", ForkLiftUpDown::ButtonType::Down, 2.0f, 2, true, 2.0f},
        PressCase{"DownHold", ForkLiftUpDown::ButtonType::Down, 3.0f, 12, false, 2.25f},
        PressCase{"DownHoldOnTheTruck", ForkLiftUpDown::ButtonType::Down, 3.0f, 12, true, 2.25f},
        PressCase{"DownHoldToTheLimit", ForkLiftUpDown::ButtonType::Down, 1.4f, 40, false, 1.12f}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return std::string(info.param.name); });

TEST_F(ForkLiftTest, AHoldStartsOnlyOnceTheHoldDelayHasPassed) {
  scene.SetHeight(2.0f);
  scene.up->OnPointerDown(data);
  // Two frames make 0.1 s, short of the 0.15 s delay, so the fork has not moved; the third frame
  // reaches the delay.
  stepper.Step(2);
  EXPECT_FALSE(scene.up->holdStarted);
  EXPECT_FLOAT_EQ(scene.height(), 2.0f);
  stepper.Step(1);
  EXPECT_TRUE(scene.up->holdStarted);
  EXPECT_TRUE(scene.up->isPressed);
  scene.up->OnPointerUp(data);
  // The count is taken after the release, so the whole hold, from press to release, logs one such
  // line.
  EXPECT_EQ(Lines("press"), 1);
}

TEST_F(ForkLiftTest, TheUpButtonLiftsTheLoadOntoTheForkAndAdvancesTheLevelOnce) {
  scene.AtLoad();
  // Switched on first, so that finding it off after the press is due to the lift.
  scene.indicator->SetActive(true);
  Press(*scene.up, 1);
  // The load was 20 units away; now it hangs under the seat with its local z at zero. Its collider
  // and outline are off, so it is no longer solid or highlighted.
  EXPECT_EQ(scene.load->transform().parent(), scene.seat);
  EXPECT_FLOAT_EQ(scene.load->transform().localPosition().z, 0.0f);
  EXPECT_FALSE(scene.load->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(scene.load->GetComponent<outline::Outline>()->enabled());
  EXPECT_FALSE(scene.indicator->activeSelf());
  EXPECT_FALSE(scene.activity->isTrigger_PickUp);
  EXPECT_TRUE(scene.truckCollider->activeSelf());
  EXPECT_FALSE(scene.stopCollider->activeSelf());
  EXPECT_TRUE(scene.cameraCollider->activeSelf());
  EXPECT_TRUE(scene.secondTarget->activeSelf());
  EXPECT_EQ(scene.level->targetCounter, 1);
  EXPECT_EQ(scene.level->cameraPositionCounter, 1);
  // The 5 in the event name matches the level stored in the preferences by the scene.
  EXPECT_EQ(Lines("Logging Firebase event level_5_forklift"), 1);
  EXPECT_TRUE(scene.up->oneTimeRunCode);
  EXPECT_FALSE(scene.activity->handleClick);

  // Read after the lift, so the difference below counts just the delayed hint.
  const int hintLine = scene.hints->dialougeCounter;
  stepper.StepFor(3.0 + kFrame);
  EXPECT_EQ(scene.hints->dialougeCounter, hintLine + 1) << "the next hint 3 s after the lift";

  // Back at the load, the same button lifts nothing again.
  scene.AtLoad();
  Press(*scene.up, 1);
  // The flag is still set, which means the press did not lift; oneTimeRunCode has used up this
  // button's one lift.
  EXPECT_TRUE(scene.activity->isTrigger_PickUp);
  EXPECT_EQ(scene.level->targetCounter, 1);
}

TEST_F(ForkLiftTest, EachUpButtonLiftsOnceButTheTargetAndCameraMoveOnlyOnce) {
  scene.AtLoad();
  Press(*scene.up, 1);
  ForkLiftUpDown& second = scene.Button(ForkLiftUpDown::ButtonType::Up);
  // A new button has its own two-second wait, so the same time as in SetUp must pass before it can
  // act.
  stepper.StepFor(kStart + 2 * kFrame);
  scene.AtLoad();
  Press(second, 1);
  // Each button keeps its own oneTimeRunCode, so the second may lift as well. The counters and the
  // event below stay at one because the level's progress is guarded apart from the buttons.
  EXPECT_TRUE(second.oneTimeRunCode);
  EXPECT_FALSE(scene.activity->isTrigger_PickUp) << "the second button lifts too";
  EXPECT_EQ(scene.level->targetCounter, 1);
  EXPECT_EQ(scene.level->cameraPositionCounter, 1);
  EXPECT_EQ(Lines("Logging Firebase event level_5_forklift"), 1);
}

TEST_F(ForkLiftTest, OnlyTheUpButtonAtTheLoadLiftsIt) {
  // Pressing away from the load must not use up the button's single lift.
  Press(*scene.up, 1);
  EXPECT_FALSE(scene.up->oneTimeRunCode) << "not at the load";
  scene.AtLoad();
  Press(*scene.down, 1);
  EXPECT_FALSE(scene.down->oneTimeRunCode);
  EXPECT_TRUE(scene.activity->isTrigger_PickUp);
  // The load has no parent yet, so the Down button left it where it stood.
  EXPECT_EQ(scene.load->transform().parent(), nullptr);
}

TEST_F(ForkLiftTest, ATapTweenDiesWithTheForkAndTheDelayedStepsWithTheirScene) {
  scene.AtLoad();
  Press(*scene.up, 1);
  const int hintLine = scene.hints->dialougeCounter;
  // Both go straight after the press, while the 0.3 s tween and the 3 s hint are still pending.
  // The pointers to them must not be used from here on.
  engine::Destroy(scene.up->gameObject());
  engine::Destroy(scene.fork->gameObject());
  // Longer than either delay, so a tween or a hint that outlived its owner would have run by now.
  stepper.StepFor(4.0);
  EXPECT_EQ(scene.hints->dialougeCounter, hintLine) << "the 3 s hint died with its button";
}

}  // namespace
