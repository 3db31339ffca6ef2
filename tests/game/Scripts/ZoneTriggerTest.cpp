#include "game/Scripts/ZoneTrigger.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyInterpolation.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CraneActivity.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/FireTruckActivity.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PickAndDropActivity.h"
#include "game/Scripts/QuardBikeActivity.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/UIManager.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/vehicle/WheelController.h"
#include "tests/game/Scripts/WheelHud.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// 1/16 s frames: a second is exactly 16 of them.
constexpr double kFrame = 0.0625;
// A sixteenth has an exact binary form, so 16 added frames give 1.0 with no rounding and a
// one-second delay ends on a predictable frame.
constexpr int kFramesPerSecond = 16;

// The zone spans x -5..5, y -2..2, z 15..25. The vehicle's box is 2 x 1 x 10 along z, so with
// its centre at z = 23 it lies 7/10 inside, at z = 20 wholly inside, at z = 10 it touches.
constexpr Vector3 kZoneCentre{0, 0, 20};
constexpr Vector3 kZoneSize{10, 4, 10};
constexpr Vector3 kCarSize{2, 1, 10};
constexpr float kOutside = -50.0f;

// Matches the whole line, so counting "Win" leaves out longer lines that merely contain the word.
int CountLines(const std::string& text) {
  int count = 0;
  for (const auto& line : engine::Debug::Lines())
    if (line.text == text) ++count;
  return count;
}

// For log lines whose tail varies: the call name at the start is enough for a match.
int CountLinesStarting(const std::string& prefix) {
  int count = 0;
  for (const auto& line : engine::Debug::Lines())
    if (line.text.starts_with(prefix)) ++count;
  return count;
}

// A tiny gameplay scene with one level: the locator and its managers (disabled, so only the
// calls made on them run), the HUD's wheel panel and arrow, the dashboard, a level reference
// with three target markers (the first shown) and a vehicle far from everything.
struct ZoneScene {
  // These pointers do not own what they point to: the objects are made through GameObject::Create
  // and AddComponent, and the struct has no destructor to remove them.
  GameManager* game = nullptr;
  CameraHandle* camera = nullptr;
  GetLevelReference* level = nullptr;
  GameObject* wheelPanel = nullptr;
  GameObject* arrow = nullptr;
  GameObject* dashboard = nullptr;
  std::vector<GameObject*> markers;
  GameObject* car = nullptr;
  engine::BoxCollider* carBox = nullptr;
  engine::Rigidbody* carBody = nullptr;
  CarController* controller = nullptr;
  SetReferenceCarGameObject* sheet = nullptr;

  ZoneScene() {
    engine::PlayerPrefs::UseMemory();
    SaveStaticData::isTimeTrials = false;
    engine::Debug::ClearLines();

    auto& locator = GameObject::Create("Refrence");
    auto& refrence = locator.AddComponent<Refrence>();
    game = &locator.AddComponent<GameManager>();
    game->SetEnabled(false);
    game->sceneLoaded = true;
    auto& ui = locator.AddComponent<UIManager>();
    ui.SetEnabled(false);
    camera = &locator.AddComponent<CameraHandle>();
    camera->SetEnabled(false);
    refrence.GameManager = game;
    refrence.UIManager = &ui;
    refrence.CameraHandle = camera;
    ui.GameManager = game;

    const hudtest::WheelHud hud = hudtest::CanvasWithWheel();
    auto& canvas = *hud.canvas;
    wheelPanel = hud.wheelPanel;
    arrow = &GameObject::CreateWith<engine::RectTransform>("Arrow", &canvas.transform());
    ui.arrow = static_cast<engine::RectTransform*>(&arrow->transform());
    dashboard = &GameObject::Create("DashBoard");
    dashboard->AddComponent<DashBoard>();

    auto& levelObject = GameObject::Create("LevelReference");
    level = &levelObject.AddComponent<GetLevelReference>();
    level->SetEnabled(false);
    level->cameraPositions = {{0, 5, -10}, {0, 8, -14}};
    for (int i = 0; i < 3; ++i) {
      auto& marker = GameObject::Create("Marker" + std::to_string(i));
      marker.SetActive(i == 0);
      markers.push_back(&marker);
      level->target.push_back(&marker.transform());
    }

    car = &GameObject::Create("Car");
    car->SetTag("Player");
    carBody = &car->AddComponent<engine::Rigidbody>();
    carBody->SetUseGravity(false);
    carBox = &car->AddComponent<engine::BoxCollider>();
    carBox->SetSize(kCarSize);
    controller = &car->AddComponent<CarController>();
    sheet = &car->AddComponent<SetReferenceCarGameObject>();
    sheet->vehicleBodyCollider = carBox;
    game->GetCar = car;
    PlaceCar(kOutside);
  }

  // With x and y at 0 the car's width (-1 to 1) and height (-0.5 to 0.5) fit within the zone, so
  // the share inside is simply the overlap in z divided by 10.
  void PlaceCar(float z) { car->transform().SetPosition({0, 0, z}); }

  // A zone under `marker` (the first target's marker unless told otherwise).
  ZoneTrigger& AddZone(ZoneType type, GameObject* marker = nullptr) {
    // The parent matters: a zone under a hidden marker does not watch, and it is the parent marker
    // that shrinks and disappears after firing.
    if (!marker) marker = markers[0];
    auto& object = GameObject::Create("Zone", &marker->transform());
    object.transform().SetPosition(kZoneCentre);
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.SetIsTrigger(true);
    box.SetSize(kZoneSize);
    auto& zone = object.AddComponent<ZoneTrigger>();
    zone.zoneType = type;
    return zone;
  }

  static engine::BoxCollider* BoxOf(ZoneTrigger& zone) {
    return zone.GetComponent<engine::BoxCollider>();
  }
  // Reads firing from the zone's own collider being switched off. It needs a zone that still has
  // its box, and it stays false for a Null zone, which leaves its collider on.
  static bool Fired(ZoneTrigger& zone) { return !BoxOf(zone)->enabled(); }

  // True only when all five are off. A false result may mean that just one is still on, so tests
  // that expect the player to keep control check the controller and wheel panel directly.
  bool ControlsTaken() const {
    return !controller->enabled() && !sheet->enabled() && !dashboard->activeSelf() &&
           !arrow->activeSelf() && !wheelPanel->activeSelf();
  }
};

// One row: where the car's centre is on z, the share of its box that must be inside, and whether
// that fires.
struct OverlapCase {
  const char* name;
  float carZ;
  float threshold;
  bool fires;
};

// The rows sit on both sides of the limit. At z = 23.1 the car spans 18.1 to 28.1, so 6.9 of its
// 10 units are inside and 0.69 misses 0.7, while exactly 0.7 is enough. A shared face gives an
// overlap of 0, which must not fire even though 0 meets a threshold of 0.
TEST(ZoneTriggerOverlapTest, FiresOnceEnoughOfTheVehicleBoxIsInside) {
  const OverlapCase cases[] = {
      {"70 % inside", 23.0f, 0.7f, true},
      {"69 % inside", 23.1f, 0.7f, false},
      {"wholly inside, threshold 1", 20.0f, 1.0f, true},
      {"99 % inside, threshold 1", 20.1f, 1.0f, false},
      {"touching a face", 10.0f, 0.7f, false},
      {"touching a face, threshold 0", 10.0f, 0.0f, false},
      {"touching the far face, threshold 0", 30.0f, 0.0f, false},
      {"far away", kOutside, 0.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::Stepper stepper{kFrame};
    ZoneScene scene;
    // The fork-lift zone only switches its own collider off: the plainest sign of firing.
    ZoneTrigger& zone = scene.AddZone(ZoneType::ForkLift);
    zone.triggerPersantage = c.threshold;
    scene.PlaceCar(c.carZ);
    stepper.Step(3);
    EXPECT_EQ(ZoneScene::Fired(zone), c.fires);
    // Thresholds of 0 and 1 are legal ends of the range, so no row may draw the warning for a bad
    // value.
    EXPECT_FALSE(engine::Debug::Contains("triggerPersantage"));
  }
}

TEST(ZoneTriggerOverlapTest, ABadThresholdWarnsAndFallsBackToSeventyPercent) {
  for (const float bad : {1.5f, -0.2f}) {
    engine::testing::Stepper stepper{kFrame};
    ZoneScene scene;
    ZoneTrigger& zone = scene.AddZone(ZoneType::ForkLift);
    zone.triggerPersantage = bad;
    scene.PlaceCar(23.0f);
    stepper.Step(2);
    EXPECT_TRUE(engine::Debug::Contains("is not between 0 and 1; using 0.7")) << bad;
    // The correction is written back to the zone's field, not just applied to a single check.
    EXPECT_FLOAT_EQ(zone.triggerPersantage, 0.7f);
    EXPECT_TRUE(ZoneScene::Fired(zone)) << bad;
  }
}

class ZoneTriggerTest : public ::testing::Test {
 protected:
  // The time scale is global, so it is put back to normal whatever a test or the code it runs did
  // to it.
  void TearDown() override { engine::Time::SetTimeScale(1.0f); }

  engine::testing::Stepper stepper{kFrame};
  ZoneScene scene;
};

// The car is inside from the start, so only the loaded flag holds the zone back. Five idle frames
// leave both collider fields empty, and the first frame after the flag turns true both fills them
// and fires.
TEST_F(ZoneTriggerTest, WatchesOnlyOnceTheLevelIsReadyAndTakesBothCollidersThen) {
  scene.game->sceneLoaded = false;
  ZoneTrigger& zone = scene.AddZone(ZoneType::ForkLift);
  scene.PlaceCar(20.0f);
  stepper.Step(5);
  EXPECT_FALSE(ZoneScene::Fired(zone));
  EXPECT_FALSE(zone.zoneCollider);
  // Called directly before the colliders are known, the check must answer false and not reach
  // through an empty pointer.
  EXPECT_FALSE(zone.IsTarget70PercentInside()) << "no colliders yet";

  scene.game->sceneLoaded = true;
  stepper.Step();
  EXPECT_TRUE(ZoneScene::Fired(zone));
  EXPECT_EQ(zone.zoneCollider.get(), ZoneScene::BoxOf(zone));
  EXPECT_EQ(zone.carCollider.get(), scene.carBox);
}

// Covers the two missing halves of the overlap test. The first zone is a Win zone because Fired
// needs the box that is destroyed here; isWin staying false is the sign that it did nothing.
TEST_F(ZoneTriggerTest, AZoneWithoutItsColliderOrAVehicleBodyNeverFires) {
  ZoneTrigger& bare = scene.AddZone(ZoneType::Win);
  // Removed before the first step, so the zone finds no collider when it starts to watch.
  engine::DestroyImmediate(ZoneScene::BoxOf(bare));
  scene.PlaceCar(20.0f);
  stepper.Step(3);
  EXPECT_TRUE(engine::Debug::Contains("ZoneTrigger: no collider on the zone"));
  EXPECT_FALSE(scene.game->isWin);

  scene.sheet->vehicleBodyCollider.reset();
  ZoneTrigger& blind = scene.AddZone(ZoneType::ForkLift, scene.markers[0]);
  stepper.Step(3);
  EXPECT_TRUE(engine::Debug::Contains("ZoneTrigger: no vehicle body collider"));
  EXPECT_FALSE(ZoneScene::Fired(blind));
}

TEST_F(ZoneTriggerTest, AZoneUnderAHiddenMarkerWaitsUntilTheMarkerIsShown) {
  ZoneTrigger& later = scene.AddZone(ZoneType::ForkLift, scene.markers[1]);
  scene.PlaceCar(20.0f);
  stepper.Step(5);
  EXPECT_FALSE(ZoneScene::Fired(later)) << "marker 1 starts hidden";

  scene.markers[1]->SetActive(true);
  stepper.Step();
  EXPECT_TRUE(ZoneScene::Fired(later));
}

// The three frames before hiding matter: the zone has already begun to watch, so this covers
// resuming after an interruption and not just a first start.
TEST_F(ZoneTriggerTest, AZoneWhoseMarkerWasHiddenAndShownAgainStillFires) {
  ZoneTrigger& zone = scene.AddZone(ZoneType::ForkLift);
  stepper.Step(3);
  scene.markers[0]->SetActive(false);
  scene.PlaceCar(20.0f);
  stepper.Step(3);
  EXPECT_FALSE(ZoneScene::Fired(zone)) << "no check while hidden";

  scene.markers[0]->SetActive(true);
  stepper.Step(2);
  EXPECT_TRUE(ZoneScene::Fired(zone));
}

// targetCounter serves as the firing count: each extra firing would push it past 1. Staying
// inside, leaving and returning, and a direct call are all tried.
TEST_F(ZoneTriggerTest, AZoneFiresOnlyOnceWhileTheVehicleStaysOrComesBack) {
  ZoneTrigger& zone = scene.AddZone(ZoneType::TargetChange);
  scene.PlaceCar(20.0f);
  stepper.Step(3);
  EXPECT_EQ(scene.level->targetCounter, 1);

  scene.PlaceCar(kOutside);
  stepper.Step(2);
  scene.PlaceCar(20.0f);
  stepper.Step(3);
  // The guard has to sit in the action itself, since this call skips the overlap check.
  zone.HandleZoneAction();
  EXPECT_EQ(scene.level->targetCounter, 1);
}

TEST_F(ZoneTriggerTest, AWinZoneTakesTheControlsAndWinsAtOnceAndOnlyOnce) {
  ZoneTrigger& zone = scene.AddZone(ZoneType::Win);
  scene.PlaceCar(23.0f);
  stepper.Step();
  EXPECT_TRUE(scene.game->isWin);
  EXPECT_TRUE(scene.ControlsTaken());
  EXPECT_TRUE(ZoneScene::Fired(zone));
  EXPECT_EQ(CountLines("Win"), 1);

  // The vehicle's win trigger and a second pass of the zone change nothing.
  zone.HandleZoneAction();
  scene.game->win();
  EXPECT_EQ(CountLines("Win"), 1);

  // One second and one frame: the marker's height reaches 0 over the second, and the extra frame
  // leaves room for the hiding that follows.
  stepper.Step(kFramesPerSecond + 1);
  EXPECT_FLOAT_EQ(scene.markers[0]->transform().localScale().y, 0.0f);
  EXPECT_FALSE(scene.markers[0]->activeSelf()) << "the marker is hidden once it has shrunk";
}

// The counter goes from 0 to 1 and marker 1 appears in the firing frame, while marker 0 needs a
// second to shrink away, so for that time both are visible.
TEST_F(ZoneTriggerTest, ATargetChangeZoneShowsTheNextMarkerAndKeepsTheControls) {
  scene.AddZone(ZoneType::TargetChange);
  scene.PlaceCar(20.0f);
  stepper.Step();
  EXPECT_EQ(scene.level->targetCounter, 1);
  EXPECT_TRUE(scene.markers[1]->activeSelf());
  EXPECT_FALSE(scene.markers[2]->activeSelf());
  EXPECT_TRUE(scene.controller->enabled());
  EXPECT_TRUE(scene.wheelPanel->activeSelf());
  EXPECT_FALSE(scene.game->isWin);

  stepper.Step(kFramesPerSecond + 1);
  EXPECT_FALSE(scene.markers[0]->activeSelf());
  EXPECT_TRUE(scene.markers[1]->activeSelf());
}

TEST_F(ZoneTriggerTest, AZebraCrossingZoneAdvancesTheTargetAndStartsTheCrossing) {
  GameObject::Create("Activities").AddComponent<PickAndDropActivity>();
  scene.AddZone(ZoneType::TutorialZebarCrossing);
  scene.PlaceCar(20.0f);
  stepper.Step();
  EXPECT_EQ(scene.level->targetCounter, 1);
  EXPECT_TRUE(scene.markers[1]->activeSelf());
  EXPECT_TRUE(engine::Debug::Contains("event not logged: level_1_crossing"));
  EXPECT_TRUE(scene.controller->enabled()) << "the crossing itself takes the controls";
}

TEST_F(ZoneTriggerTest, ATargetChangePastTheLastMarkerWarnsAndShowsNothing) {
  // Index 2 is the last of three markers, so the advance gives 3, one past the end. The counter
  // still moves, and a warning replaces the lookup.
  scene.level->targetCounter = 2;
  ZoneTrigger& zone = scene.AddZone(ZoneType::TargetChange);
  scene.PlaceCar(20.0f);
  stepper.Step();
  EXPECT_TRUE(ZoneScene::Fired(zone));
  EXPECT_EQ(scene.level->targetCounter, 3);
  EXPECT_TRUE(engine::Debug::Contains("ZoneTrigger: no target marker 3 to show"));
}

TEST_F(ZoneTriggerTest, ANullZoneDetectsTheVehicleOnceAndDoesNothing) {
  ZoneTrigger& zone = scene.AddZone(ZoneType::Null);
  scene.PlaceCar(20.0f);
  // Long enough for a shrinking marker to have been hidden, so a marker that is still active was
  // left alone.
  stepper.Step(kFramesPerSecond + 1);
  EXPECT_FALSE(ZoneScene::Fired(zone)) << "its collider stays on";
  EXPECT_TRUE(scene.markers[0]->activeSelf());
  EXPECT_EQ(scene.level->targetCounter, 0);
  EXPECT_TRUE(scene.controller->enabled());
}

// One row: the zone type, the start of the log line its activity writes, the delay in seconds, and
// whether firing moves the target counter or wins the level at once.
struct HandOverCase {
  ZoneType type;
  const char* call;
  int seconds;
  bool advancesTarget;
  bool wins;
};

TEST(ZoneTriggerHandOverTest, ActivityZonesTakeTheControlsAndHandOverAfterTheirDelay) {
  const HandOverCase cases[] = {
      {ZoneType::Pickup,
       "PickAndDropActivity: no FirebaseManager, event not logged: level_1_pickup", 1, true, false},
      {ZoneType::CraneActivity,
       "CraneActivity: no FirebaseManager, event not logged: level_1_crane_activity", 1, false,
       false},
      {ZoneType::ZooActivity,
       "PickAndDropActivity: no FirebaseManager, event not logged: level_1_viewpoint", 2, true,
       false},
      {ZoneType::TrainActivity, "QuardBikeActivity: no train animation to play", 2, false, false},
      {ZoneType::Drop, "PickAndDropActivity: the car has no CenterOfMass to rock", 1, false, true},
      {ZoneType::FireTruckActivity,
       "FireTruckActivity: no FirebaseManager, event not logged: level_1_firetruck", 1, false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    engine::testing::Stepper stepper{kFrame};
    ZoneScene scene;
    auto& activities = GameObject::Create("Activities");
    activities.AddComponent<PickAndDropActivity>();
    activities.AddComponent<CraneActivity>();
    activities.AddComponent<FireTruckActivity>();
    activities.AddComponent<QuardBikeActivity>().trainDuba =
        &GameObject::Create("Wagon").transform();
    ZoneTrigger& zone = scene.AddZone(c.type);
    // Game time held (a consent form): the hand-over delays count real time.
    engine::Time::SetTimeScale(0.0f);
    stepper.Step();
    scene.PlaceCar(23.0f);
    stepper.Step();

    EXPECT_TRUE(ZoneScene::Fired(zone));
    EXPECT_TRUE(scene.ControlsTaken());
    EXPECT_EQ(scene.level->targetCounter, c.advancesTarget ? 1 : 0);
    EXPECT_FALSE(scene.markers[1]->activeSelf()) << "the activity shows the next marker";
    EXPECT_EQ(scene.game->isWin, c.wins);
    EXPECT_EQ(scene.level->cameraPositionCounter, 0) << "not a zoo level";

    stepper.Step(c.seconds * kFramesPerSecond - 1);
    EXPECT_FALSE(engine::Debug::Contains(c.call)) << "too early";
    stepper.Step(2);
    EXPECT_EQ(CountLinesStarting(c.call), 1);
    engine::Time::SetTimeScale(1.0f);
  }
}

// No activity object is created. The zone still fires and waits out its second, and the failed
// lookup ends in a warning.
TEST_F(ZoneTriggerTest, AnActivityMissingFromTheLevelOnlyWarns) {
  ZoneTrigger& zone = scene.AddZone(ZoneType::CraneActivity);
  scene.PlaceCar(20.0f);
  stepper.Step(kFramesPerSecond + 2);
  EXPECT_TRUE(ZoneScene::Fired(zone));
  EXPECT_TRUE(engine::Debug::Contains("ZoneTrigger: no CraneActivity in the level"));
}

TEST_F(ZoneTriggerTest, ADropZoneWinsFirstAndLetsThePassengersOutASecondLater) {
  GameObject::Create("Activities").AddComponent<PickAndDropActivity>();
  scene.AddZone(ZoneType::Drop);
  scene.PlaceCar(20.0f);
  stepper.Step();
  EXPECT_TRUE(scene.game->isWin);
  EXPECT_FALSE(scene.carBox->enabled()) << "the car's body collider is off";
  EXPECT_EQ(CountLines("Win"), 1);
  EXPECT_FALSE(engine::Debug::Contains("Drop_Passengers"));

  stepper.Step(kFramesPerSecond + 1);
  EXPECT_TRUE(engine::Debug::Contains("PickAndDropActivity: the car has no CenterOfMass"));
}

TEST_F(ZoneTriggerTest, ATrainZoneParksTheBikeOnTheWagon) {
  auto& wheelMount = GameObject::Create("Wheel", &scene.car->transform());
  scene.sheet->wheels = {&wheelMount.AddComponent<vehicle::WheelController>()};
  // Set to a value other than None, so that the final check sees a real change.
  scene.carBody->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
  auto& wagon = GameObject::Create("Wagon");
  // Placed well away from the car, so a wrong attachment shows: keeping the local position under
  // the wagon would move the car from (0, 0, 20) to (30, 1, 20).
  wagon.transform().SetPosition({30, 1, 0});
  GameObject::Create("Activities").AddComponent<QuardBikeActivity>().trainDuba = &wagon.transform();
  scene.AddZone(ZoneType::TrainActivity);
  scene.PlaceCar(20.0f);
  stepper.Step();

  EXPECT_FALSE(scene.sheet->wheels[0]->enabled());
  EXPECT_TRUE(scene.game->stopCameraRotation);
  EXPECT_EQ(scene.car->transform().parent(), &wagon.transform());
  EXPECT_EQ(scene.car->transform().position(), Vector3(0, 0, 20)) << "it stays where it stood";
  EXPECT_TRUE(scene.carBody->isKinematic());
  EXPECT_EQ(scene.carBody->interpolation(), engine::RigidbodyInterpolation::None);
}

TEST_F(ZoneTriggerTest, AFireTruckZoneStopsTheTruck) {
  scene.PlaceCar(20.0f);
  // Slow on purpose: 0.5 units a second is about 0.03 units in a frame, so the car is still almost
  // wholly inside when the zone checks it.
  scene.carBody->SetVelocity({0, 0, 0.5f});
  scene.AddZone(ZoneType::FireTruckActivity);
  stepper.Step();
  EXPECT_EQ(scene.carBody->velocity(), Vector3::zero());
  EXPECT_TRUE(scene.ControlsTaken());
}

// The zoo flag is the only difference from the pickup row in the hand-over table, where the camera
// counter stays at 0.
TEST_F(ZoneTriggerTest, APickupZoneInTheZooLevelAlsoMovesTheCamera) {
  auto& pickup = GameObject::Create("Activities").AddComponent<PickAndDropActivity>();
  pickup.isZooLevel = true;
  scene.AddZone(ZoneType::Pickup);
  scene.PlaceCar(20.0f);
  stepper.Step();
  EXPECT_EQ(scene.level->cameraPositionCounter, 1);
}

TEST_F(ZoneTriggerTest, TheFirstZoneIsTheInstanceAndTheForkLiftLoadShrinksItsMarker) {
  ZoneTrigger& first = scene.AddZone(ZoneType::ForkLift);
  scene.AddZone(ZoneType::ForkLift, scene.markers[1]);
  // Instance is static, so this also shows that no zone from an earlier test is still held there.
  EXPECT_EQ(ZoneTrigger::Instance.get(), &first);

  ZoneTrigger::Instance->ForkLiftTriggerBox();
  // Half of the one-second shrink: the height has dropped but the marker is still active. The next
  // nine frames bring the total to 17, past the end of it.
  stepper.Step(kFramesPerSecond / 2);
  EXPECT_LT(scene.markers[0]->transform().localScale().y, 1.0f);
  EXPECT_TRUE(scene.markers[0]->activeSelf());
  stepper.Step(kFramesPerSecond / 2 + 1);
  EXPECT_FALSE(scene.markers[0]->activeSelf());
  // The car has stayed outside, and the shrink started from this call leaves the zone's collider
  // on, so the zone can still fire later.
  EXPECT_FALSE(ZoneScene::Fired(first)) << "the load does not fire the zone";
}

}  // namespace
