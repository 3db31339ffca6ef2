/*
 * Drives a PickAndDropActivity through pickup, drop, crossing and zoo viewpoint, and checks the
 * marks it leaves on a small level built by hand. PickScene builds the level without running a
 * frame; a test adjusts it, steps one frame so the activity takes in the settings, then calls an
 * entry point and steps time on. Results are read from shared objects the activity changes, such
 * as the car's components, the hint text and the figures, and from the debug lines. Timed effects
 * are bracketed by a check shortly before they are due and another shortly after.
 */
#include "game/Scripts/PickAndDropActivity.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PhotoCapture.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Tutorial.h"
#include "game/Scripts/ZoneTrigger.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/splines/SplineFollower.h"
#include "packages/vehicle/CenterOfMass.h"
#include "tests/game/Scripts/WheelHud.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// 1/20 s frames.
constexpr double kFrame = 0.05;
// The distance a walking passenger covers in one frame: 1.5 units a second over 0.05 s gives
// 0.075. The expected positions are counted in these steps, so it has to change together with
// kFrame.
constexpr float kStep = 1.5f * 0.05f;
// Above the 4500 MB limit that PickAndDropMemoryTest pins down, so the crowds keep all three
// figures unless a test asks for less memory.
constexpr int kRoomyPhone = 6000;

// Counts whole-line matches, not substrings, so a search for "ok" is not raised by a longer line
// that happens to contain it. The count covers the lines logged since PickScene cleared them.
int Lines(const std::string& text) {
  int count = 0;
  for (const auto& line : engine::Debug::Lines())
    if (line.text == text) ++count;
  return count;
}

// Needs a figure that carries an Animator, as those from PickScene::Figure do; the component is
// used without a null check.
bool Gait(const GameObject& figure, const char* parameter) {
  return figure.GetComponent<engine::Animator>()->GetBool(parameter);
}

// A level in the middle of an errand: the zone has taken the controls (the car's controller and
// sheet are off, the wheel panel hidden) and moved the target chain to its second marker. The
// car stands still on a kinematic body with a centre of mass to rock, the ambulance's two doors
// and three seated figures; the activity has three passengers beside the road. Nothing has run
// a frame yet, so a test can change the level before the activity's first frame.
struct PickScene {
  GameManager* game = nullptr;
  GameObject* car = nullptr;
  CarController* controller = nullptr;
  SetReferenceCarGameObject* sheet = nullptr;
  vehicle::CenterOfMass* centre = nullptr;
  GameObject* wheelPanel = nullptr;
  GetLevelReference* level = nullptr;
  std::vector<GameObject*> markers;
  // Disabled like the other managers here, but its dialougeCounter and text still change when the
  // activity calls it, and that is what the tests read.
  Tutorial* hints = nullptr;
  engine::Text* hint = nullptr;
  engine::ParticleSystem* burst = nullptr;
  PickAndDropActivity* activity = nullptr;
  // Keeps all three passengers in creation order, even when PassengersAt or the memory limit
  // shortens the activity's own list. Index i therefore means the same figure throughout a test.
  std::vector<GameObject*> passengers;
  // The figures inside the car, hidden at the start. They are separate objects from the passengers
  // on the road: boarding hides a passenger, and in the zoo cases a seated figure is shown
  // instead.
  std::vector<GameObject*> seated;
  std::vector<GameObject*> walkers;
  GameObject* colliderFalse = nullptr;

  // The order matters: BuildCar stores the car in the GameManager that BuildGamePlay creates. The
  // memory size is set before the activity exists, since its first frame reads it, and the debug
  // lines are cleared so that Lines counts from zero.
  explicit PickScene(int memory = kRoomyPhone) {
    engine::PlayerPrefs::UseMemory();
    // This number ends up in the logged event names, as in "level_8_pickup". ZooViewTest
    // overwrites it with 9 before its first frame.
    engine::PlayerPrefs::SetInt("ClassicLevel", 8);
    engine::SystemInfo::SetSystemMemorySize(memory);
    engine::Debug::ClearLines();
    GameObject::Create("Services").AddComponent<CorvaneAssets::Firebase::FirebaseManager>();
    BuildGamePlay();
    BuildLevel();
    BuildCar();
    BuildActivity();
  }

  void BuildGamePlay() {
    auto& locator = GameObject::Create("Refrence");
    auto& refrence = locator.AddComponent<Refrence>();
    game = &locator.AddComponent<GameManager>();
    game->SetEnabled(false);
    game->sceneLoaded = true;
    auto& camera = locator.AddComponent<CameraHandle>();
    camera.SetEnabled(false);
    refrence.GameManager = game;
    refrence.CameraHandle = &camera;
    const hudtest::WheelHud hud = hudtest::CanvasWithWheel();
    auto& canvas = *hud.canvas;
    wheelPanel = hud.wheelPanel;
    // Hidden by hand to match a level whose controls are taken, so a test can see the moment the
    // panel returns.
    wheelPanel->SetActive(false);
    // The bubble is the parent of the hint text. Tests reach it through the text's parent to tell
    // whether a hint is on screen, apart from what the text says.
    auto& bubble = GameObject::CreateWith<engine::RectTransform>("Bubble", &canvas.transform());
    bubble.SetActive(false);
    hint = &GameObject::CreateWith<engine::RectTransform>("HintText", &bubble.transform())
                .AddComponent<engine::Text>();
    hints = &GameObject::Create("Tutorial").AddComponent<Tutorial>();
    // Only the calls made on it run.
    hints->SetEnabled(false);
    hints->dialogueText = hint;
    auto& burstObject = GameObject::Create("PassengerParticle");
    burst = &burstObject.AddComponent<engine::ParticleSystem>();
    // With this off, a playing burst can only mean that something started it, which is how the
    // boarding test knows the effect was triggered.
    burst->playOnAwake = false;
    game->passengerParticle = burst;
    GameObject::Create("Orbit").AddComponent<CameraOrbit>();
  }

  void BuildLevel() {
    auto& holder = GameObject::Create("LevelReference");
    level = &holder.AddComponent<GetLevelReference>();
    level->SetEnabled(false);
    // After one pickup the tests expect the second entry, because the step's end moves the hint
    // counter from 0 to 1.
    level->dialouges = {"Drive to the bus stop.", "Take them to the station.", "Drive on."};
    // Two entries leave room for the camera counter to go from 0 to 1 in the zoo pickup test.
    level->cameraPositions = {{0, 1, -3}, {0, 2, -6}};
    for (int i = 0; i < 3; ++i) {
      auto& marker = GameObject::Create("Marker" + std::to_string(i));
      marker.SetActive(false);
      markers.push_back(&marker);
      level->target.emplace_back(&marker.transform());
    }
    // Points at the second marker, so when a step ends it is markers[1] that must become active.
    // All three markers start hidden, which makes the change visible.
    level->targetCounter = 1;
  }

  void BuildCar() {
    car = &GameObject::Create("Car");
    auto& body = car->AddComponent<engine::Rigidbody>();
    body.SetIsKinematic(true);
    centre = &car->AddComponent<vehicle::CenterOfMass>();
    controller = &car->AddComponent<CarController>();
    sheet = &car->AddComponent<SetReferenceCarGameObject>();
    sheet->ambulance_RightDoor = &GameObject::Create("RightDoor", &car->transform()).transform();
    sheet->ambulance_LeftDoor = &GameObject::Create("LeftDoor", &car->transform()).transform();
    // Three seated figures match the three passengers, so a full crowd fills every seat.
    for (int i = 0; i < 3; ++i) {
      auto& figure = GameObject::Create("Seated" + std::to_string(i), &car->transform());
      figure.SetActive(false);
      seated.push_back(&figure);
      sheet->vehicleCharacters.emplace_back(&figure);
    }
    // Both start disabled, so ControlsBack is false until the activity hands the controls back.
    controller->SetEnabled(false);
    sheet->SetEnabled(false);
    game->GetCar = car;
  }

  // Gives the figure both gait parameters, so a test can check that the right one is set and the
  // other is not. The second collider sits on a child object to show that a pickup also switches
  // off colliders below the root.
  static GameObject& Figure(const std::string& name, Vector3 at) {
    auto& figure = GameObject::Create(name);
    figure.transform().SetPosition(at);
    auto& animator = figure.AddComponent<engine::Animator>();
    animator.AddParameter("IsWalk", engine::AnimatorParameterType::Bool);
    animator.AddParameter("IsRunning", engine::AnimatorParameterType::Bool);
    figure.AddComponent<engine::BoxCollider>();
    GameObject::Create("Arm", &figure.transform()).AddComponent<engine::BoxCollider>();
    return figure;
  }

  void BuildActivity() {
    activity = &GameObject::Create("PickAndDrop").AddComponent<PickAndDropActivity>();
    for (int i = 0; i < 3; ++i) {
      auto& passenger = Figure("Passenger" + std::to_string(i), {6.0f + 2.0f * i, 0, 0});
      passengers.push_back(&passenger);
      activity->pickUpCharacters.emplace_back(&passenger);
      auto& walker = Figure("Walker" + std::to_string(i), {-5, 0, 10.0f + i});
      // Walkers wait until the crossing turns this on; the crossing test checks the flag on all
      // three.
      walker.AddComponent<splines::SplineFollower>().follow = false;
      walkers.push_back(&walker);
      activity->ZebraCrossing_Characters.emplace_back(&walker);
    }
    colliderFalse = &GameObject::Create("ColliderFalse");
    activity->collider_false = colliderFalse;
  }

  // Only these passengers, at these places.
  void PassengersAt(const std::vector<Vector3>& places) {
    // Rebuilds the activity's list from scratch; passengers without a place are hidden and left
    // out of it. An empty argument therefore gives an empty pickup. Places beyond the third are
    // ignored, since the loop runs over the passengers.
    activity->pickUpCharacters.clear();
    for (size_t i = 0; i < passengers.size(); ++i) {
      if (i < places.size()) {
        passengers[i]->transform().SetPosition(places[i]);
        activity->pickUpCharacters.emplace_back(passengers[i]);
      } else {
        passengers[i]->SetActive(false);
      }
    }
  }

  bool ControlsBack() const { return controller->enabled() && sheet->enabled(); }
  // Boarding is judged by the figure being hidden, so a passenger that PassengersAt left out also
  // counts as boarded. Ask only about passengers that were given a place.
  bool Boarded(int i) const { return !passengers[i]->activeSelf(); }
};

// GoogleTest builds a new fixture for every test, so each starts from its own PickScene. The
// members must stay in this order, because activity is bound to the object that scene has already
// created.
class PickAndDropActivityTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{kFrame};
  PickScene scene;
  PickAndDropActivity& activity = *scene.activity;

  // Runs the activity's first frame, in which it trims the crowds and sets the end orbit. Flags,
  // memory size and passenger lists must be in place before this call.
  void Begin() { stepper.Step(); }
  // Every passenger on board, and the frame after.
  void BoardEveryone() {
    // Gives up after 20 s of stepped time. A fatal assertion leaves only the function it stands
    // in, so on a timeout the calling test is marked failed but still runs its remaining lines.
    ASSERT_TRUE(stepper.StepUntil([this] { return !activity.isMoving; }, 20.0));
  }
};

TEST_F(PickAndDropActivityTest, PassengersSetOffAndWalkAcrossTheGroundToTheCar) {
  // The first passenger starts one unit above the ground to show that walking puts it at height 0.
  // Both are well beyond boarding range, so they are still under way when the test ends.
  scene.PassengersAt({{6, 1, 0}, {0, 0, -9}});
  Begin();
  activity.Pick_Passengers();
  EXPECT_EQ(Lines("Logging Firebase event level_8_pickup"), 1);
  EXPECT_FALSE(scene.colliderFalse->activeSelf());
  for (int i = 0; i < 2; ++i) {
    GameObject& passenger = *scene.passengers[i];
    EXPECT_TRUE(Gait(passenger, "IsWalk"));
    EXPECT_FALSE(Gait(passenger, "IsRunning"));
    EXPECT_FALSE(passenger.GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FALSE(passenger.transform().GetChild(0)->GetComponent<engine::BoxCollider>()->enabled());
  }
  // The first step runs inside the call.
  const Vector3 first = scene.passengers[0]->transform().position();
  EXPECT_NEAR(first.x, 6.0f - kStep, 1e-4f);
  EXPECT_EQ(first.y, 0.0f) << "set down on the ground";

  stepper.Step(20);
  const engine::Transform& walker = scene.passengers[0]->transform();
  // One step inside the call and 20 frames make 21 steps: 6 - 21 * 0.075 = 4.425.
  EXPECT_NEAR(walker.position().x, 6.0f - 21 * kStep, 1e-3f);
  EXPECT_NEAR(walker.position().z, 0.0f, 1e-4f);
  EXPECT_LT(walker.forward().x, -0.95f) << "turned towards the car";
  EXPECT_NEAR(scene.passengers[1]->transform().position().z, -9.0f + 21 * kStep, 1e-3f);
  EXPECT_TRUE(activity.isMoving);
}

TEST_F(PickAndDropActivityTest, APassengerBoardsWithinStopDistanceAndTheRoutineEndsAFrameLater) {
  // The first step takes passenger 0 from 1.5 to 1.425, already in range, while passenger 1 goes
  // from 4 to 3.925 and has to walk on. One call thus covers both cases.
  scene.PassengersAt({{1.5f, 0, 0}, {0, 0, 4}});
  Begin();
  activity.Pick_Passengers();
  EXPECT_TRUE(scene.Boarded(0)) << "already near enough: boards in the first step";
  EXPECT_TRUE(scene.burst->isPlaying());
  EXPECT_NEAR(scene.burst->transform().position().x, 1.5f - kStep, 1e-4f);
  EXPECT_FALSE(scene.Boarded(1));

  // Repeating the pickup starts no second routine: the walker still moves one step a frame.
  const engine::RoutineHandle routine = activity.moveRoutine;
  activity.Pick_Passengers();
  EXPECT_EQ(activity.moveRoutine, routine);
  EXPECT_NEAR(scene.passengers[1]->transform().position().z, 4.0f - kStep, 1e-4f);

  ASSERT_TRUE(stepper.StepUntil([this] { return scene.Boarded(1); }, 5.0));
  // The burst plays where the passenger boarded. From 4, the 27th step is the first to come under
  // 2, at 1.975, hence a tolerance of one step.
  EXPECT_NEAR(scene.burst->transform().position().z, 2.0f, kStep);
  EXPECT_EQ(Lines("ok"), 0);
  EXPECT_TRUE(activity.isMoving);
  // The routine notices that nobody is left one frame after the last boarding. Only then does it
  // log "ok", clear isMoving and drop its handle.
  stepper.Step();
  EXPECT_EQ(Lines("ok"), 1);
  EXPECT_FALSE(activity.isMoving);
  EXPECT_FALSE(activity.moveRoutine);
}

TEST_F(PickAndDropActivityTest, AnEmptyPickupEndsAtOnceAndGivesTheControlsBack) {
  scene.PassengersAt({});
  Begin();
  activity.Pick_Passengers();
  // No frame is stepped after the call, so with nobody to wait for the whole end of the step must
  // run inside Pick_Passengers.
  EXPECT_EQ(Lines("ok"), 1);
  EXPECT_FALSE(activity.isMoving);
  EXPECT_TRUE(scene.ControlsBack());
}

struct HeightCase {
  const char* name;
  float carHeight;
  // The ground distance to the car after the first step, not the starting distance.
  float away;
  bool boardsAtOnce;
};

// GoogleTest finds this overload through the type's namespace and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const HeightCase& c, std::ostream* out) {
  *out << c.name;
}

// Holds no scene of its own; the test body builds one and then sets the car's height from the
// case.
class PickAndDropHeightTest : public ::testing::TestWithParam<HeightCase> {};

// The passengers walk at height 0, so only the distance across the ground counts: a tall car's
// pivot high above them must not keep them from boarding.
TEST_P(PickAndDropHeightTest, BoardingJudgesTheDistanceAcrossTheGround) {
  const HeightCase& c = GetParam();
  engine::testing::Stepper stepper{kFrame};
  PickScene scene;
  scene.car->transform().SetPosition({0, c.carHeight, 0});
  // Starting one step further out makes the first step end exactly at c.away. For TallCarNear that
  // is 1.9 across the ground but about 3.14 in a straight line to the pivot, so a check in three
  // dimensions would refuse it.
  scene.PassengersAt({{c.away + kStep, 0, 0}});
  stepper.Step();
  scene.activity->Pick_Passengers();
  EXPECT_EQ(scene.Boarded(0), c.boardsAtOnce);
  // From 2.2 the far passenger needs three more steps, 2.125, 2.05 and 1.975, which is well inside
  // the 3 s allowed.
  EXPECT_TRUE(stepper.StepUntil([&] { return scene.Boarded(0); }, 3.0)) << "boards in the end";
}

INSTANTIATE_TEST_SUITE_P(Cars, PickAndDropHeightTest,
                         ::testing::Values(HeightCase{"LowCarNear", 0.0f, 1.9f, true},
                                           HeightCase{"TallCarNear", 2.5f, 1.9f, true},
                                           HeightCase{"TallCarFar", 2.5f, 2.2f, false}),
                         [](const ::testing::TestParamInfo<HeightCase>& info) {
                           // The name becomes part of the test's name, so case names must be
                           // unique and made of letters and digits, without spaces.
                           return std::string(info.param.name);
                         });

TEST_F(PickAndDropActivityTest, TheBoardingEndGivesTheControlsBackAndTheNextHintTwoSecondsLater) {
  scene.PassengersAt({{1, 0, 0}});
  Begin();
  activity.Pick_Passengers();
  // The passenger boarded inside the call; this frame ends the routine, and the delays checked
  // below count from here.
  stepper.Step();
  EXPECT_TRUE(scene.ControlsBack());
  EXPECT_TRUE(scene.markers[1]->activeSelf()) << "the next target shows";
  EXPECT_FALSE(scene.wheelPanel->activeSelf());
  // The counter moves on at once, although the bubble with that hint opens only about 2 s later.
  EXPECT_EQ(scene.hints->dialougeCounter, 1);

  stepper.StepFor(0.55);
  EXPECT_TRUE(scene.wheelPanel->activeSelf());
  stepper.StepFor(1.3);
  EXPECT_FALSE(scene.hint->transform().parent()->gameObject().activeSelf()) << "not yet";
  // The three waits add up to 0.55 + 1.3 + 0.2 = 2.05 s, just past the 2 s delay; the check before
  // this one was at 1.85 s.
  stepper.StepFor(0.2);
  EXPECT_TRUE(scene.hint->transform().parent()->gameObject().activeSelf());
  EXPECT_EQ(scene.hint->text(), "Take them to the station.");
}

TEST_F(PickAndDropActivityTest, TheCarRocksWhenTheBoardingEnds) {
  scene.PassengersAt({{1, 0, 0}});
  Begin();
  activity.Pick_Passengers();
  stepper.Step();
  EXPECT_EQ(activity.comScript.get(), scene.centre);
  // The rocking has been set up but has not yet moved the centre, so the times below start from 0.
  EXPECT_EQ(scene.centre->centerOfMass.x, 0.0f);
  stepper.StepFor(0.25);
  EXPECT_GT(scene.centre->centerOfMass.x, 0.05f);
  EXPECT_LT(scene.centre->centerOfMass.x, 0.2f);
  // The centre reaches its full 0.2 after 0.5 s and is back at 0 after 1.0 s: 0.25 + 0.25 out,
  // then one 0.05 s frame and 0.45 s back.
  stepper.StepFor(0.25);
  EXPECT_NEAR(scene.centre->centerOfMass.x, 0.2f, 1e-4f);
  stepper.Step();
  EXPECT_NEAR(scene.car->GetComponent<engine::Rigidbody>()->centerOfMass().x, 0.2f, 0.01f)
      << "the body takes it at its next fixed step";
  stepper.StepFor(0.45);
  EXPECT_NEAR(scene.centre->centerOfMass.x, 0.0f, 1e-4f);
  stepper.StepFor(0.5);
  EXPECT_NEAR(scene.centre->centerOfMass.x, 0.0f, 1e-4f) << "there and back once";
}

TEST_F(PickAndDropActivityTest, ACarWithoutACentreOfMassIsNotRockedButTheStepGoesOn) {
  // Removed before the first frame, so the activity never sees the component. scene.centre must
  // not be used after this line.
  engine::DestroyImmediate(*scene.centre);
  scene.PassengersAt({{1, 0, 0}});
  Begin();
  activity.Pick_Passengers();
  stepper.Step();
  EXPECT_TRUE(engine::Debug::Contains("the car has no CenterOfMass to rock"));
  EXPECT_TRUE(scene.ControlsBack());
}

// The ambulance: its camera, the patients running, the rear doors opening after 2 s and
// closing when everyone is in, and the controls given back twice.
class AmbulanceTest : public PickAndDropActivityTest {
 protected:
  GameObject& camera = GameObject::Create("AmbulanceCamera");
  GameObject& target = GameObject::Create("AmbulanceTarget");
  GameObject& stretcher = GameObject::Create("Stretcher");

  // Runs after the scene is built but before the test body calls Begin, so the activity's first
  // frame already sees an ambulance level.
  void SetUp() override {
    activity.isAmbulanceLevel = true;
    camera.SetActive(false);
    target.SetActive(false);
    activity.virtualAmbulance_Camera = &camera;
    activity.ambulanceLevel_Target = &target;
    activity.ambulanceLevel_Hadals = {&stretcher};
  }
  // Angles are local to the door's parent, the car, so they do not depend on where the car is
  // heading.
  float Right() const { return scene.sheet->ambulance_RightDoor->localEulerAngles().y; }
  float Left() const { return scene.sheet->ambulance_LeftDoor->localEulerAngles().y; }
};

TEST_F(AmbulanceTest, TheDoorsOpenForRunningPatientsAndCloseBehindThem) {
  // Twelve units keep the patient outside for the whole opening: at 6.1 s the doors are fully open
  // and nobody has boarded yet.
  scene.PassengersAt({{12, 0, 0}});
  Begin();
  activity.Pick_Passengers();
  EXPECT_TRUE(camera.activeSelf());
  EXPECT_TRUE(Gait(*scene.passengers[0], "IsRunning"));
  EXPECT_FALSE(Gait(*scene.passengers[0], "IsWalk"));
  EXPECT_TRUE(scene.colliderFalse->activeSelf()) << "only ordinary passengers hide it";

  stepper.StepFor(1.9);
  EXPECT_EQ(Right(), 0.0f) << "the doors wait 2 s";
  stepper.StepFor(4.2);
  // A turn of 240 degrees is the same as -120, so the two doors swing in mirror image.
  EXPECT_NEAR(Right(), 240.0f, 0.1f);
  EXPECT_NEAR(Left(), 120.0f, 0.1f);
  EXPECT_FALSE(scene.Boarded(0));

  BoardEveryone();
  EXPECT_TRUE(target.activeSelf());
  EXPECT_TRUE(scene.ControlsBack()) << "the first time";
  // Switched off by hand so that the second hand-back can be seen; otherwise the controller would
  // simply still be on from the first.
  scene.controller->SetEnabled(false);
  stepper.StepFor(1.9);
  EXPECT_FALSE(scene.controller->enabled());
  EXPECT_TRUE(camera.activeSelf());
  EXPECT_TRUE(stretcher.activeSelf());
  // Brings the time since boarding to 2.05 s. The doors are shut by then, and the camera, the
  // stretcher and the controls change over together.
  stepper.StepFor(0.15);
  EXPECT_TRUE(scene.controller->enabled()) << "again, when the doors have closed";
  EXPECT_FALSE(camera.activeSelf());
  EXPECT_FALSE(stretcher.activeSelf());
  EXPECT_NEAR(Right(), 0.0f, 0.01f);
  EXPECT_NEAR(Left(), 0.0f, 0.01f);
}

TEST_F(AmbulanceTest, DoorsClosingBeforeTheyHaveOpenedStayClosed) {
  // This patient boards in the first step, so closing begins while the opening is still in its 2 s
  // wait.
  scene.PassengersAt({{1, 0, 0}});
  Begin();
  activity.Pick_Passengers();
  // Long enough for a leftover opening to show: in the test above the doors were fully open 6.1 s
  // after the pickup.
  stepper.StepFor(8.0);
  EXPECT_EQ(Right(), 0.0f) << "the opening was dropped when the close began";
  EXPECT_EQ(Left(), 0.0f);
  EXPECT_FALSE(camera.activeSelf());
}

TEST_F(AmbulanceTest, AVehicleWithoutDoorsWarnsAndThePatientsStillBoard) {
  // One missing door is enough for the warning; the right door is still set.
  scene.sheet->ambulance_LeftDoor = nullptr;
  scene.PassengersAt({{1, 0, 0}});
  Begin();
  activity.Pick_Passengers();
  stepper.Step();
  EXPECT_TRUE(engine::Debug::Contains("the vehicle has no ambulance doors"));
  EXPECT_TRUE(scene.ControlsBack());
  EXPECT_TRUE(target.activeSelf());
}

struct DropCase {
  const char* name;
  bool ambulance;
  const char* gait;
};

void PrintTo(const DropCase& c, std::ostream* out) {
  *out << c.name;
}

class PickAndDropDropTest : public ::testing::TestWithParam<DropCase> {};

// The car faces +x, the drop zone +z: the passengers get out in a row beside the car, one
// spacing apart back along it, and walk off along the zone's forward.
TEST_P(PickAndDropDropTest, PassengersGetOutInARowAndWalkAway) {
  const DropCase& c = GetParam();
  engine::testing::Stepper stepper{kFrame};
  PickScene scene;
  scene.activity->isAmbulanceLevel = c.ambulance;
  scene.car->transform().SetPosition({10, 0.6f, 50});
  scene.car->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  // Hidden first, as if they were riding in the car, so the later activeSelf check proves that the
  // drop brought them out.
  for (GameObject* passenger : scene.passengers) passenger->SetActive(false);
  GameObject& zone = GameObject::Create("DropZone");
  stepper.Step();

  scene.activity->Drop_Passengers(zone);
  // Facing +x at (10, 0.6, 50), the car has the row one unit to its side at z = 51, on the ground,
  // 1.5 apart towards its back.
  const Vector3 starts[] = {{10, 0, 51}, {8.5f, 0, 51}, {7, 0, 51}};
  // All end 15 units along the zone's forward, but the spacing shrinks from 1.5 to 0.75. Passenger
  // 1 goes from x = 8.5 to 9.25, so its heading leans slightly off +z, which is why headings are
  // worked out per passenger.
  const Vector3 ends[] = {{10, 0, 66}, {9.25f, 0, 66}, {8.5f, 0, 66}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    GameObject& passenger = *scene.passengers[i];
    EXPECT_TRUE(passenger.activeSelf());
    EXPECT_TRUE(Gait(passenger, c.gait));
    EXPECT_LT(Vector3::Distance(passenger.transform().position(), starts[i]), 1e-4f);
    const Vector3 heading = (ends[i] - starts[i]).normalized();
    EXPECT_LT(Vector3::Distance(passenger.transform().forward(), heading), 1e-3f);
  }
  EXPECT_FALSE(SteeringWheelC::Instance->gameObject().activeSelf()) << "the controls are off";
  stepper.StepFor(0.5);
  EXPECT_NEAR(scene.centre->centerOfMass.x, 0.2f, 1e-4f) << "the car rocks";

  stepper.StepFor(4.4);
  EXPECT_TRUE(Gait(*scene.passengers[0], c.gait)) << "still walking";
  // The walk ends between 4.9 s and 5.05 s after the drop, and the gait is switched off with it.
  stepper.StepFor(0.15);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(Vector3::Distance(scene.passengers[i]->transform().position(), ends[i]), 1e-3f);
    EXPECT_FALSE(Gait(*scene.passengers[i], c.gait));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, PickAndDropDropTest,
                         ::testing::Values(DropCase{"Passengers", false, "IsWalk"},
                                           DropCase{"Patients", true, "IsRunning"}),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PickAndDropActivityTest, TheZooDropEmptiesTheSeats) {
  activity.isZooLevel = true;
  // The seats start hidden, so they are filled here; otherwise the check at the end would pass
  // without the drop doing anything.
  for (GameObject* figure : scene.seated) figure->SetActive(true);
  Begin();
  activity.Drop_Passengers(GameObject::Create("DropZone"));
  for (GameObject* figure : scene.seated) EXPECT_FALSE(figure->activeSelf());
}

struct MemoryCase {
  const char* name;
  int megabytes;
  // How many figures should remain in each list, counted from the front.
  size_t crowd;
};

void PrintTo(const MemoryCase& c, std::ostream* out) {
  *out << c.name;
}

// Has no fixture scene because the memory size must go into PickScene's constructor, and it
// differs from case to case.
class PickAndDropMemoryTest : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(PickAndDropMemoryTest, ASmallPhoneKeepsOneOfEachCrowd) {
  const MemoryCase& c = GetParam();
  engine::testing::Stepper stepper{kFrame};
  PickScene scene(c.megabytes);
  PickAndDropActivity& activity = *scene.activity;
  activity.isZooLevel = true;
  // All three are in boarding range from the start, the outer two at about 1.41 units, so the
  // pickup is over one frame after the call.
  scene.PassengersAt({{1, 0, 0}, {1, 0, 1}, {1, 0, -1}});
  stepper.Step();
  EXPECT_EQ(activity.ram, c.megabytes);
  // Fatal on purpose: the lines below index element 0, which must exist first.
  ASSERT_EQ(activity.pickUpCharacters.size(), c.crowd);
  ASSERT_EQ(activity.ZebraCrossing_Characters.size(), c.crowd);
  EXPECT_EQ(activity.pickUpCharacters[0].get(), scene.passengers[0]);
  EXPECT_EQ(activity.ZebraCrossing_Characters[0].get(), scene.walkers[0]);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // Figures cut from a list are also hidden. With a crowd of 1 only index 0 stays visible, and
    // with 3 nothing changes.
    EXPECT_EQ(scene.passengers[i]->activeSelf(), i < c.crowd);
    EXPECT_EQ(scene.walkers[i]->activeSelf(), i < c.crowd);
  }

  activity.Pick_Passengers();
  stepper.Step();
  ASSERT_EQ(scene.sheet->vehicleCharacters.size(), c.crowd);
  // The seats follow the trimmed crowd, so a small phone shows one seated figure and not three.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(scene.seated[i]->activeSelf(), i < c.crowd) << i;
}

// The two sizes sit on either side of the limit: 4499 MB cuts each crowd to one, while 4500 MB
// still keeps all three.
INSTANTIATE_TEST_SUITE_P(Phones, PickAndDropMemoryTest,
                         ::testing::Values(MemoryCase{"Mb4499", 4499, 1},
                                           MemoryCase{"Mb4500", 4500, 3}),
                         [](const ::testing::TestParamInfo<MemoryCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(PickAndDropActivityTest, AZooOrCriminalLevelSetsTheEndOrbit) {
  // Set before Begin because the orbit is expected right after the first frame, with no pickup or
  // drop needed.
  activity.isCriminalLevel = true;
  Begin();
  EXPECT_EQ(CameraOrbit::Instance->radius, 20.0f);
  EXPECT_EQ(CameraOrbit::Instance->height, 10.0f);
}

TEST_F(PickAndDropActivityTest, APickupInTheZooMovesTheCameraOnceEveryoneIsIn) {
  activity.isZooLevel = true;
  scene.PassengersAt({{1, 0, 0}});
  Begin();
  activity.Pick_Passengers();
  // The passenger has already boarded inside the call, yet the camera waits for the end of the
  // routine, one frame later.
  EXPECT_EQ(scene.level->cameraPositionCounter, 0);
  stepper.Step();
  EXPECT_EQ(scene.level->cameraPositionCounter, 1);
  EXPECT_TRUE(scene.markers[1]->activeSelf());
}

TEST_F(PickAndDropActivityTest,
       TheCrossingGivesTheControlsBackAtOnceAndTurnsGreenFourSecondsLater) {
  GameObject::Create("Zone").AddComponent<ZoneTrigger>().SetEnabled(false);
  int red = 0;
  int green = 0;
  // The listeners refer to these local counters, so the signals must not be raised once the test
  // body has returned.
  activity.redSignal_On.AddListener([&red] { ++red; });
  activity.greenSignal_On.AddListener([&green] { ++green; });
  Begin();
  // Switched on first, as for a car that is being driven when it reaches the crossing.
  scene.controller->SetEnabled(true);
  activity.ZebraCrossingTrigger();
  EXPECT_EQ(Lines("Logging Firebase event level_8_crossing"), 1);
  EXPECT_TRUE(scene.controller->enabled()) << "taken and given back";
  EXPECT_FALSE(scene.wheelPanel->activeSelf());
  for (GameObject* walker : scene.walkers) {
    EXPECT_TRUE(Gait(*walker, "IsWalk"));
    EXPECT_TRUE(walker->GetComponent<splines::SplineFollower>()->follow);
  }
  EXPECT_EQ(red, 1);
  EXPECT_EQ(green, 0);
  stepper.StepFor(0.55);
  EXPECT_TRUE(scene.wheelPanel->activeSelf());
  stepper.StepFor(3.4);
  EXPECT_EQ(green, 0);
  // Brings the time to 0.55 + 3.4 + 0.1 = 4.05 s, just past the 4 s delay; green was still silent
  // at 3.95 s.
  stepper.StepFor(0.1);
  EXPECT_EQ(green, 1);
  EXPECT_EQ(red, 1);
}

TEST_F(PickAndDropActivityTest, TheSignalsAreRaisedByTheirOwnCalls) {
  int red = 0;
  int green = 0;
  activity.redSignal_On.AddListener([&red] { ++red; });
  activity.greenSignal_On.AddListener([&green] { ++green; });
  activity.RedSignal();
  activity.GreenSignal();
  // A second call shows that the signal is not limited to once, and the red count staying at 1
  // shows that the two do not set each other off.
  activity.GreenSignal();
  EXPECT_EQ(red, 1);
  EXPECT_EQ(green, 2);
}

// The zoo viewpoint: the photo panel and the zoo camera take over the screen, and the photo
// step's end hands everything back once.
class ZooViewTest : public PickAndDropActivityTest {
 protected:
  GameObject& panel = GameObject::Create("PhotoPanel");
  GameObject& zooCamera = GameObject::Create("ZooCamera");
  GameObject& jali = GameObject::Create("ZooJali");
  GameObject& hud = GameObject::Create("DrivingHud");
  GameObject& blocker = GameObject::Create("ColliderFalse2");

  // Calls Begin itself once the level number, flags and objects are in place, so tests on this
  // fixture must not call it again.
  void SetUp() override {
    engine::PlayerPrefs::SetInt("ClassicLevel", 9);
    auto& photo = GameObject::Create("PhotoCapture").AddComponent<PhotoCapture>();
    photo.showPhoto_Panel = &panel;
    photo.hideControlUI_Zoo = {&hud};
    panel.SetActive(false);
    zooCamera.SetActive(false);
    activity.isZooLevel = true;
    activity.virtualZooCamera = &zooCamera;
    activity.zoojali = &jali;
    activity.collider_false_2 = &blocker;
    // Filled so that a test can see the seats emptied while the view is open and restored when it
    // closes.
    for (GameObject* figure : scene.seated) figure->SetActive(true);
    Begin();
  }
};

TEST_F(ZooViewTest, TheViewOpensAndClosesOnceAndTheNextHintComesThreeSecondsLater) {
  activity.ZooActivity();
  EXPECT_EQ(Lines("Logging Firebase event level_9_viewpoint"), 1);
  // Multi-touch is on only while the view is open; closing it below must turn it off again.
  EXPECT_TRUE(engine::Input::multiTouchEnabled());
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_TRUE(zooCamera.activeSelf());
  EXPECT_FALSE(jali.activeSelf());
  EXPECT_FALSE(hud.activeSelf());
  for (GameObject* figure : scene.seated) EXPECT_FALSE(figure->activeSelf());

  stepper.StepFor(1.0);
  activity.ZooPicComplete();
  for (GameObject* figure : scene.seated) EXPECT_TRUE(figure->activeSelf());
  EXPECT_FALSE(engine::Input::multiTouchEnabled());
  EXPECT_TRUE(jali.activeSelf());
  EXPECT_FALSE(zooCamera.activeSelf());
  EXPECT_FALSE(blocker.activeSelf());
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(scene.ControlsBack());
  EXPECT_EQ(scene.hints->dialougeCounter, 1);
  // Only the text waits: the counter already moved when the view closed. The hint is still missing
  // at 2.9 s and there at 3.05 s.
  stepper.StepFor(2.9);
  EXPECT_NE(scene.hint->text(), "Take them to the station.");
  stepper.StepFor(0.15);
  EXPECT_EQ(scene.hint->text(), "Take them to the station.");

  // A late second end (a skip after the auto-skip) changes nothing.
  scene.controller->SetEnabled(false);
  activity.ZooPicComplete();
  EXPECT_TRUE(engine::Debug::Contains("the zoo step has already ended"));
  EXPECT_FALSE(scene.controller->enabled());
  EXPECT_EQ(scene.hints->dialougeCounter, 1);
}

// A reload destroys the level scene with the activity: no pending step of it may run after.
TEST_F(AmbulanceTest, PendingStepsDieWithTheActivity) {
  GameObject::Create("Zone").AddComponent<ZoneTrigger>().SetEnabled(false);
  int green = 0;
  activity.greenSignal_On.AddListener([&green] { ++green; });
  scene.PassengersAt({{12, 0, 0}});
  Begin();
  activity.Pick_Passengers();
  activity.ZebraCrossingTrigger();
  // At 3 s several steps are still pending: the doors are past their 2 s wait but still turning,
  // the patient is running, and the green signal is due at 4 s.
  stepper.StepFor(3.0);
  // A second errand on the same level object, already at its drop.
  auto& dropper = activity.gameObject().AddComponent<PickAndDropActivity>();
  // This figure was left out of the first activity's list by PassengersAt, so the two errands
  // never move the same passenger.
  dropper.pickUpCharacters = {scene.passengers[2]};
  dropper.Drop_Passengers(GameObject::Create("DropZone"));
  stepper.Step();

  // Gone at the end of the frame, as the old level scene goes at a reload.
  engine::Destroy(activity.gameObject());
  // Destroy takes effect at the end of a frame, so this step still belongs to the activity. The
  // readings are taken after it and can be compared exactly. From here on neither activity nor
  // dropper may be used.
  stepper.Step();
  const float doorAngle = Right();
  const Vector3 running = scene.passengers[0]->transform().position();
  const Vector3 walking = scene.passengers[2]->transform().position();
  const float rocked = scene.centre->centerOfMass.x;
  // Off again, because the crossing gave the controls back earlier; any late hand-back would now
  // be seen.
  scene.controller->SetEnabled(false);
  // Ten seconds outlast the delays measured in the other tests, so a step that had survived would
  // have run by now.
  stepper.StepFor(10.0);
  EXPECT_EQ(green, 0);
  EXPECT_EQ(Lines("ok"), 0);
  EXPECT_FALSE(scene.controller->enabled());
  EXPECT_EQ(scene.hints->dialougeCounter, 0);
  EXPECT_EQ(Right(), doorAngle) << "the doors stop where they were";
  EXPECT_EQ(scene.passengers[0]->transform().position(), running);
  EXPECT_EQ(scene.passengers[2]->transform().position(), walking);
  EXPECT_TRUE(Gait(*scene.passengers[2], "IsWalk")) << "no walk's end ran";
  EXPECT_EQ(scene.centre->centerOfMass.x, rocked) << "nor the rocking";
}

}  // namespace
