/*
 * Drives a simulated car into tagged volumes, water, pedestrians and props and checks what
 * PlayerTrigger does to the level, the camera, the HUD, the sounds and the event log. TriggerScene
 * builds the world, then a test moves the car or creates a volume around it, steps the clock in
 * fixed frames and reads the managers. Log lines and played clips are counted, so a reaction that
 * runs twice shows up as 2. The mode flag is static and shared between tests: a challenge test
 * sets it after the scene is built, and the scene's destructor clears it.
 */
#include "game/Scripts/PlayerTrigger.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyInterpolation.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/Tag.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/FireTruckActivity.h"
#include "game/Scripts/ForkLiftActivity.h"
#include "game/Scripts/ForkLiftUpDown.h"
#include "game/Scripts/GameAction.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PickAndDropActivity.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Tutorial.h"
#include "game/Scripts/UIManager.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/outline/Outline.h"
#include "packages/splines/SplineFollower.h"
#include "packages/tween/TweenComponent.h"
#include "packages/tween/Tweening.h"
#include "packages/vcam/VirtualCamera.h"
#include "tests/game/Scripts/WheelHud.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;
using Mirthwood::Essentials::TagSystem::AllTags;
using Mirthwood::Essentials::TagSystem::Tag;
using Mirthwood::Essentials::TagSystem::TagComponent;

// 1/16 s frames: a second is exactly 16 of them.
constexpr double kFrame = 0.0625;

// The car rests on the ground with its centre at this height.
constexpr float kRestHeight = 0.5f;
// A shallow pond on the ground beside the road; the car is dropped into it from above.
constexpr Vector3 kPondCentre{0, 0.5f, 30};
// The car's underside starts at 3 - 0.5 = 2.5 and the pond's surface is at 0.5 + 0.5 = 1, so the
// car falls 1.5 units before it touches water.
constexpr Vector3 kAbovePond{0, 3, 30};

int CountLines(const std::string& text) {
  const auto& lines = engine::Debug::Lines();
  // The whole line must match. A search for a shorter text would also count longer lines that
  // merely contain it.
  return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                        [&](const auto& line) { return line.text == text; }));
}

int Events(const std::string& name) {
  // Because the match is exact, "level_1_fail" does not count "c_level_1_fail", nor does that one
  // count "c_level_1_fail_of".
  return CountLines("Logging Firebase event " + name);
}

bool Near(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
  return Vector3::Distance(a, b) <= tolerance;
}

bool SameRotation(Quaternion a, Quaternion b) {
  // A quaternion and its negative describe the same rotation, hence the absolute value. The dot
  // product is the cosine of half the angle between the two, so 0.9999 accepts a difference of
  // about 1.6 degrees.
  return std::fabs(Quaternion::Dot(a, b)) > 0.9999f;
}

// Sets the tag held by the component, which is separate from the engine tag set with
// GameObject::SetTag; the pedestrian tests use both. The returned reference lets a test watch the
// component's tag being cleared.
TagComponent& AddTag(GameObject& object, const char* tag) {
  auto& component = object.AddComponent<TagComponent>();
  component.Tag = Tag::Create(tag);
  return component;
}

// A tagged trigger box.
GameObject& Trigger(const std::string& name, const char* tag, Vector3 centre, Vector3 size,
                    engine::Transform* parent = nullptr) {
  auto& object = GameObject::Create(name, parent);
  // The centre is a world position, so it does not depend on where a parent stands.
  object.transform().SetPosition(centre);
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.SetIsTrigger(true);
  box.SetSize(size);
  AddTag(object, tag);
  return object;
}

// A gameplay scene cut down to what the vehicle's triggers reach: the locator and its managers
// (disabled, so only the calls made on them run), the HUD with its hearts and revive panel, the
// hint component, the sound and analytics services, a flat ground with a pond on it, and a car
// made of two side-by-side boxes so that both can touch the same thing in one step.
struct TriggerScene {
  // These pointers are borrowed: the objects are made through GameObject::Create and AddComponent,
  // and this struct deletes none of them.
  GameManager* game = nullptr;
  UIManager* ui = nullptr;
  GameAction* actions = nullptr;
  vcam::VirtualCamera* camera = nullptr;
  GetLevelReference* level = nullptr;
  Tutorial* hints = nullptr;
  GameObject* wheelPanel = nullptr;
  std::vector<GameObject*> hearts;
  GameObject* revivePanel = nullptr;
  engine::AudioSource* sfx = nullptr;
  GameObject* pond = nullptr;
  GameObject* car = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::BoxCollider* leftHalf = nullptr;
  engine::BoxCollider* rightHalf = nullptr;
  CarController* controller = nullptr;
  PlayerTrigger* trigger = nullptr;
  engine::Transform* lookAtProxy = nullptr;
  // Raised by the listeners on the win and failure events, so they count how often the events fire
  // rather than whether a flag is set.
  int wins = 0;
  int failures = 0;

  // The order matters. BuildLocator creates the UIManager that BuildHud fills with hearts, and the
  // GameManager and camera that BuildCar points at the car. Preferences go to memory and the log
  // is emptied first, so counts and the level number start afresh.
  TriggerScene() {
    engine::PlayerPrefs::UseMemory();
    SaveStaticData::isTimeTrials = false;
    engine::Debug::ClearLines();
    BuildServices();
    BuildLocator();
    BuildHud();
    auto& ground = GameObject::Create("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().SetSize({40, 1, 200});
    BuildCar();
  }

  // The flag is static and outlives the scene; left on, it would put the next test into the
  // challenge mode.
  ~TriggerScene() { SaveStaticData::isTimeTrials = false; }

  void BuildServices() {
    auto& services = GameObject::Create("Services");
    services.AddComponent<CorvaneAssets::Firebase::FirebaseManager>();
    auto& audio = services.AddComponent<AudioManager>();
    auto& source = services.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    audio.m_sfxAudioSource = &source;
    // Each clip is named after its own constant, which is what lets Played find a shot by that
    // constant.
    for (const auto& name : {AUDIO::LOSE, AUDIO::CRASH, AUDIO::DIE, AUDIO::WIN})
      audio.audio_Clips.push_back({name, false, 0, engine::AudioClip::Create(name, 1000.0f)});
    sfx = &source;
  }

  void BuildLocator() {
    auto& locator = GameObject::Create("Refrence");
    auto& refrence = locator.AddComponent<Refrence>();
    game = &locator.AddComponent<GameManager>();
    game->SetEnabled(false);
    game->sceneLoaded = true;
    ui = &locator.AddComponent<UIManager>();
    ui->SetEnabled(false);
    auto& cameraHandle = locator.AddComponent<CameraHandle>();
    cameraHandle.SetEnabled(false);
    actions = &locator.AddComponent<GameAction>();
    // Both listeners capture this scene's address, so the scene must stay where it was built for
    // as long as the events can fire.
    actions->OnWin.AddListener([this] { ++wins; });
    actions->OnFailed.AddListener([this] { ++failures; });
    refrence.GameManager = game;
    refrence.UIManager = ui;
    refrence.CameraHandle = &cameraHandle;
    refrence.GameAction = actions;
    ui->GameManager = game;

    auto& vcamObject = GameObject::Create("GameplayCamera");
    camera = &vcamObject.AddComponent<vcam::VirtualCamera>();
    cameraHandle.virtualCamera = camera;

    auto& levelObject = GameObject::Create("LevelReference");
    level = &levelObject.AddComponent<GetLevelReference>();
    level->SetEnabled(false);
    for (int i = 0; i < 3; ++i) {
      auto& marker = GameObject::Create("Marker" + std::to_string(i));
      // The first marker alone starts active. With three of them, two checkpoints can move the
      // target counter from 0 to 2 and still point at an existing marker.
      marker.SetActive(i == 0);
      level->target.push_back(&marker.transform());
    }
    auto& hintObject = GameObject::Create("Tutorial");
    hints = &hintObject.AddComponent<Tutorial>();
    GameObject::Create("DashBoard").AddComponent<DashBoard>();
  }

  void BuildHud() {
    const hudtest::WheelHud hud = hudtest::CanvasWithWheel();
    auto& canvas = *hud.canvas;
    wheelPanel = hud.wheelPanel;
    for (int i = 0; i < 3; ++i) {
      hearts.push_back(&GameObject::Create("Heart" + std::to_string(i), &canvas.transform()));
      // The hearts go in from left index to right, in the same order as in the hearts list, so an
      // index in a test means the same heart in the UIManager.
      ui->health_Heart.push_back(hearts.back());
    }
    revivePanel = &GameObject::Create("TimerMode_FailedPanel", &canvas.transform());
    // Starts hidden, so finding it active later shows that a fall opened it.
    revivePanel->SetActive(false);
    ui->TimerMode_FailedPanel = revivePanel;
  }

  void BuildCar() {
    car = &GameObject::Create("Car");
    car->SetTag("Player");
    // The boxes are 1 high, so a centre at 0.5 puts the underside at 0, exactly the top of the
    // ground box (-0.5 + 0.5).
    car->transform().SetPosition({0, kRestHeight, 0});
    body = &car->AddComponent<engine::Rigidbody>();
    body->SetMass(1000.0f);
    // The respawn test expects this mode to be switched to None during the hold and back
    // afterwards, so it is set explicitly here.
    body->SetInterpolation(engine::RigidbodyInterpolation::Interpolate);
    leftHalf = &car->AddComponent<engine::BoxCollider>();
    // This half covers x from -1 to 0 and the right one 0 to 1. Together the car is 2 wide, 1 high
    // and 4 long, reaching from z -2 to 2 around its centre.
    leftHalf->SetCenter({-0.5f, 0, 0});
    leftHalf->SetSize({1, 1, 4});
    // The right half is a child without a Rigidbody of its own; the car's body is the one the
    // tests move.
    auto& right = GameObject::Create("RightHalf", &car->transform());
    right.transform().SetLocalPosition({0.5f, 0, 0});
    rightHalf = &right.AddComponent<engine::BoxCollider>();
    rightHalf->SetSize({1, 1, 4});
    lookAtProxy = &GameObject::Create("LookAtProxy", &car->transform()).transform();
    controller = &car->AddComponent<CarController>();
    auto& sheet = car->AddComponent<SetReferenceCarGameObject>();
    sheet.vehicleBodyCollider = leftHalf;
    trigger = &car->AddComponent<PlayerTrigger>();
    game->GetCar = car;
    game->lookAtProxy = lookAtProxy;
    // Follow and look-at both start on the proxy, so a test can see the camera being released
    // (null) and later given back.
    camera->follow = lookAtProxy;
    camera->lookAt = lookAtProxy;
  }

  // A pond made of `pieces` trigger boxes on one object, overlapping where the car falls in.
  void AddPond(int pieces = 1) {
    // Called by the water tests alone; without it, pond stays null. Each piece spans z 25 to 35
    // and y 0 to 1, well clear of a car standing at the origin.
    pond = &GameObject::Create("Pond");
    pond->transform().SetPosition(kPondCentre);
    for (int i = 0; i < pieces; ++i) {
      auto& box = pond->AddComponent<engine::BoxCollider>();
      box.SetIsTrigger(true);
      box.SetSize({10, 1, 10});
    }
    AddTag(*pond, AllTags::Water);
  }

  // The piece of the pond that took the fall is off until the respawn is done.
  bool PondOff() const {
    // False before the first fall, when no collider has been recorded, and false again once the
    // recorded one is switched back on. With two pieces only the recorded piece is looked at.
    const auto& water = trigger->getCollider;
    return water && !water->enabled();
  }

  // Clears both velocities, so a car moved in mid-fall starts from rest. A test that wants speed
  // has to set it after this call.
  void Teleport(Vector3 position, Quaternion rotation = Quaternion::identity()) {
    car->transform().SetPosition(position);
    car->transform().SetRotation(rotation);
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  }

  int HeartsHidden() const {
    return static_cast<int>(std::count_if(hearts.begin(), hearts.end(),
                                          [](GameObject* heart) { return !heart->activeSelf(); }));
  }

  int Played(const std::string& clip) const {
    const auto& shots = sfx->oneShots();
    return static_cast<int>(std::count_if(shots.begin(), shots.end(), [&](const auto& shot) {
      // A shot without a clip is skipped before its name is read.
      return shot.clip && shot.clip->name() == clip;
    }));
  }

  // The hold needs both halves: a kinematic body with gravity still on does not count.
  bool Kinematic() const { return body->isKinematic() && !body->useGravity(); }
};

class PlayerTriggerTest : public ::testing::Test {
 protected:
  // Drops the car into the pond and steps until the fall has been taken.
  void FallIn() {
    scene.Teleport(kAbovePond);
    // Gives up after 2 seconds, which is 32 frames. A failed ASSERT leaves this helper only, so
    // the calling test carries on with its own checks.
    ASSERT_TRUE(stepper.StepUntil([&] { return scene.PondOff(); }, 2.0)) << "no fall";
  }

  // Declared before the scene, so it is constructed first and destroyed last: the scene's objects
  // are made and torn down while the stepper exists.
  engine::testing::Stepper stepper{kFrame};
  TriggerScene scene;
};

TEST_F(PlayerTriggerTest, WaterInTheMainModeFailsTheLevelWithoutARespawn) {
  scene.AddPond();
  stepper.Step(2);
  FallIn();
  EXPECT_TRUE(scene.game->isFailed);
  EXPECT_TRUE(scene.game->checkWater);
  EXPECT_EQ(Events("level_1_fail"), 1);
  EXPECT_FALSE(scene.camera->follow) << "the camera lets the car sink";
  EXPECT_FALSE(scene.camera->lookAt);
  EXPECT_FALSE(scene.wheelPanel->activeSelf());
  EXPECT_FALSE(scene.controller->enabled());

  // Three seconds is longer than a whole respawn, which the checkpoint test sees finished 2.15
  // seconds after the fall. A respawn started by mistake would therefore be over by now.
  stepper.StepFor(3.0);
  EXPECT_EQ(scene.failures, 1);
  EXPECT_EQ(scene.HeartsHidden(), 0) << "lives belong to the challenge mode";
  EXPECT_FALSE(scene.revivePanel->activeSelf());
  EXPECT_FALSE(scene.body->isKinematic()) << "no respawn";
  EXPECT_LT(scene.car->transform().position().y, 1.0f) << "still in the pond";
  // A finished respawn would also leave the body non-kinematic and the car resting at 0.5, below
  // the limit of 1. The pond still being off is what tells the two apart.
  EXPECT_TRUE(scene.PondOff());
}

// Both halves of the car, and with two pieces both pieces of the pond, are touched in the same
// step: a fall is one life whatever the number of pairs.
class ChallengeWaterTest : public PlayerTriggerTest, public ::testing::WithParamInterface<int> {};

TEST_P(ChallengeWaterTest, EachFallCostsOneLifeAndTheThirdOffersTheRevive) {
  // Set after the fixture is built, because the TriggerScene constructor turns the flag off.
  SaveStaticData::isTimeTrials = true;
  scene.AddPond(GetParam());
  stepper.Step(2);
  for (int fall = 1; fall <= 2; ++fall) {
    SCOPED_TRACE("fall " + std::to_string(fall));
    FallIn();
    // Three frames let further contact pairs from the same fall arrive, so a second life taken by
    // one of them would be counted.
    stepper.Step(3);
    EXPECT_EQ(scene.HeartsHidden(), fall);
    // Hearts go from the front of the list: fall 1 hides index 0 and fall 2 hides index 1.
    EXPECT_FALSE(scene.hearts[fall - 1]->activeSelf());
    EXPECT_EQ(scene.trigger->timeLevel_FailCounter, fall);
    EXPECT_TRUE(scene.hints->stopDialouge);
    // Three frames and 2.2 seconds make about 2.39 seconds since the fall, past the release of the
    // car at about 2.15. The next FallIn relies on the pond being on again.
    stepper.StepFor(2.2);
    EXPECT_FALSE(scene.PondOff()) << "the pond is back on after the respawn";
    EXPECT_FALSE(scene.body->isKinematic());
    // No checkpoint was passed, so the car returns to where it began. The wider tolerance allows
    // for it settling after the drop.
    EXPECT_TRUE(Near(scene.car->transform().position(), {0, kRestHeight, 0}, 0.05f))
        << "back at the start";
    EXPECT_FALSE(scene.hints->stopDialouge);
  }

  FallIn();
  stepper.Step(3);
  EXPECT_EQ(scene.HeartsHidden(), 3);
  // The counter stops at 2 although three hearts are gone: the third fall opens the revive panel
  // instead of counting further.
  EXPECT_EQ(scene.trigger->timeLevel_FailCounter, 2);
  EXPECT_TRUE(scene.revivePanel->activeSelf());
  EXPECT_EQ(Events("c_level_1_fail"), 1);
  EXPECT_EQ(Events("c_level_1_fail_of"), 1);
  EXPECT_EQ(scene.Played(AUDIO::LOSE), 1);
  EXPECT_FALSE(scene.game->isFailed) << "the challenge mode does not fail through water";
  EXPECT_EQ(Events("level_1_fail"), 0);
  stepper.StepFor(3.0);
  EXPECT_TRUE(scene.PondOff()) << "no respawn without the revive";
  EXPECT_EQ(scene.failures, 0);

  // The revive as the revive button grants it: counter back to 0, then the respawn.
  scene.trigger->timeLevel_FailCounter = 0;
  // The counter is already 0 here, and the respawn takes the usual time, so the same 2.2 seconds
  // are waited before the pond is checked.
  scene.trigger->AgainEnableControl();
  scene.revivePanel->SetActive(false);
  // The test shows the hearts again by hand, so that the count after the next fall starts from
  // none hidden.
  for (GameObject* heart : scene.hearts) heart->SetActive(true);
  stepper.StepFor(2.2);
  EXPECT_FALSE(scene.PondOff());
  FallIn();
  stepper.Step(3);
  // One heart hidden, the first, and a counter of 1: the lives start over after the revive instead
  // of continuing from the third fall.
  EXPECT_EQ(scene.HeartsHidden(), 1);
  EXPECT_FALSE(scene.hearts[0]->activeSelf());
  EXPECT_EQ(scene.trigger->timeLevel_FailCounter, 1);
}

// The car has two halves, so one piece gives two contact pairs per fall and two pieces give four.
INSTANTIATE_TEST_SUITE_P(PondPieces, ChallengeWaterTest, ::testing::Values(1, 2));

TEST_F(PlayerTriggerTest, TheRespawnHoldsTheCarKinematicAtTheLastCheckpointThenLetsItDrive) {
  SaveStaticData::isTimeTrials = true;
  scene.AddPond();
  // The two headings differ from each other and from the car's own, so the rotation after the
  // respawn shows which checkpoint was used.
  const Quaternion firstTurn = Quaternion::Euler(0, 90, 0);
  const Quaternion lastTurn = Quaternion::Euler(0, 180, 0);
  // The boxes span z -13 to -7 and -23 to -17. A car at one centre reaches 2 units either way, so
  // it touches one checkpoint at a time and neither from the origin.
  auto& first = Trigger("Checkpoint1", AllTags::TimeLevel_Location, {0, 1, -10}, {6, 2, 6});
  first.transform().SetRotation(firstTurn);
  auto& last = Trigger("Checkpoint2", AllTags::TimeLevel_Location, {0, 1, -20}, {6, 2, 6});
  last.transform().SetRotation(lastTurn);
  stepper.Step(2);

  scene.Teleport({0, kRestHeight, -10});
  stepper.Step(2);
  EXPECT_FALSE(first.activeSelf());
  // The checkpoint is switched off but not destroyed: its transform is still needed as the place
  // to respawn.
  EXPECT_EQ(scene.game->currantLocationStore.get(), &first.transform());
  EXPECT_EQ(scene.level->targetCounter, 1);
  scene.Teleport({0, kRestHeight, -20});
  stepper.Step(2);
  EXPECT_FALSE(last.activeSelf());
  EXPECT_EQ(scene.game->currantLocationStore.get(), &last.transform());
  EXPECT_EQ(scene.level->targetCounter, 2);

  FallIn();
  // The controls go at once, while the body stays under physics for the first second or so, which
  // lets the car sink visibly.
  stepper.StepFor(0.85);
  EXPECT_FALSE(scene.body->isKinematic()) << "still sinking";
  EXPECT_FALSE(scene.controller->enabled());
  EXPECT_FALSE(scene.wheelPanel->activeSelf());

  // Now 1.15 seconds after the fall. Together with the check at 0.85, this brackets the moment
  // when the hold begins.
  stepper.StepFor(0.3);
  EXPECT_TRUE(scene.Kinematic());
  EXPECT_EQ(scene.body->interpolation(), engine::RigidbodyInterpolation::None);
  // The car is put one unit above the checkpoint's centre: 1 + 1 = 2. The turn comes from the
  // checkpoint too.
  EXPECT_TRUE(Near(scene.car->transform().position(), {0, 2, -20}));
  EXPECT_TRUE(SameRotation(scene.car->transform().rotation(), lastTurn));
  EXPECT_TRUE(scene.PondOff());
  EXPECT_FALSE(scene.camera->follow);
  stepper.StepFor(0.5);
  EXPECT_TRUE(Near(scene.car->transform().position(), {0, 2, -20})) << "held in the air";

  // At 2.15 seconds the hold is over, and body, pond, camera and controls must all be back
  // together; a part left out would leave the car undrivable or out of view.
  stepper.StepFor(0.5);
  EXPECT_FALSE(scene.body->isKinematic());
  EXPECT_TRUE(scene.body->useGravity());
  EXPECT_EQ(scene.body->interpolation(), engine::RigidbodyInterpolation::Interpolate);
  EXPECT_FALSE(scene.PondOff());
  EXPECT_EQ(scene.camera->follow.get(), scene.lookAtProxy);
  EXPECT_EQ(scene.camera->lookAt.get(), scene.lookAtProxy);
  EXPECT_TRUE(scene.controller->enabled());
  stepper.StepFor(1.0);
  // The wheel panel is checked a second after the release, not together with the rest.
  EXPECT_TRUE(scene.wheelPanel->activeSelf());
  EXPECT_TRUE(Near(scene.car->transform().position(), {0, kRestHeight, -20}, 0.05f))
      << "dropped onto the road";
}

TEST_F(PlayerTriggerTest, WithoutACheckpointTheRespawnUsesTheRecordedStart) {
  // Away from the origin and turned by 30 degrees, so neither a zero position nor an unturned car
  // can pass for the recorded start.
  const Vector3 start{3, kRestHeight, 5};
  const Quaternion heading = Quaternion::Euler(0, 30, 0);
  scene.Teleport(start, heading);
  scene.AddPond();
  stepper.Step(2);
  // AssignPos looks at the mode when it is called. In the main mode the stored position stays
  // zero; the same call after the flag is set records where the car stands.
  scene.trigger->AssignPos();
  EXPECT_TRUE(Near(scene.trigger->defaultStartPos, Vector3::zero())) << "main mode records none";

  SaveStaticData::isTimeTrials = true;
  scene.trigger->AssignPos();
  EXPECT_TRUE(Near(scene.trigger->defaultStartPos, start));
  FallIn();
  stepper.StepFor(1.15);
  EXPECT_TRUE(scene.Kinematic());
  // The same lift of one unit applies to the recorded start: 0.5 + 1 = 1.5 in height.
  EXPECT_TRUE(Near(scene.car->transform().position(), start + Vector3{0, 1, 0}));
  EXPECT_TRUE(SameRotation(scene.car->transform().rotation(), heading));
}

TEST_F(PlayerTriggerTest, AFailureTriggerFailsOnceAndLaterTerminalContactsAreIgnored) {
  stepper.Step(2);
  // A volume of 4 by 2 by 6 around the resting car encloses both halves with room to spare, so the
  // car enters it without moving. Later tests use the same trick.
  Trigger("Barrier", AllTags::Failed, {0, kRestHeight, 0}, {4, 2, 6});
  stepper.Step(2);
  EXPECT_TRUE(scene.game->isFailed);
  EXPECT_TRUE(scene.trigger->hit);
  EXPECT_FALSE(scene.controller->enabled()) << "the controls are taken";
  EXPECT_FALSE(scene.camera->follow);
  EXPECT_EQ(Events("level_1_fail"), 1);

  Trigger("SecondBarrier", AllTags::Failed, {0, kRestHeight, 0}, {4, 2, 6});
  auto& pedestrian = GameObject::Create("Walker");
  pedestrian.SetTag("Character");
  // The walker's box spans z 1.9 to 2.9 and the car's nose is at 2, so they touch by 0.1 without
  // anyone driving.
  pedestrian.transform().SetPosition({0, 1, 2.4f});
  auto& walkerBody = pedestrian.AddComponent<engine::Rigidbody>();
  walkerBody.SetIsKinematic(true);
  pedestrian.AddComponent<engine::BoxCollider>().SetSize({1, 2, 1});
  AddTag(pedestrian, AllTags::CharacterAI);
  stepper.Step(4);
  EXPECT_EQ(CountLines("Failed"), 1);
  EXPECT_EQ(Events("level_1_fail"), 1);
  EXPECT_EQ(scene.Played(AUDIO::DIE), 0) << "a pedestrian after the failure is ignored";
  // Still kinematic means that the walker was not turned into a ragdoll.
  EXPECT_TRUE(walkerBody.isKinematic());
}

// Both cases carry the CharacterAI tag component. They differ in the engine tag, which decides
// whether the death sound is played, and dies is the number of plays expected.
struct PedestrianCase {
  const char* engineTag;
  int dies;
};

TEST(PlayerTriggerPedestrianTest, HittingAPedestrianThrowsItAsARagdollAndFails) {
  for (const PedestrianCase c : {PedestrianCase{"Character", 1}, PedestrianCase{"Untagged", 0}}) {
    SCOPED_TRACE(c.engineTag);
    // Each case gets its own stepper and scene, in this order, because a scene that has failed
    // ignores later contacts.
    engine::testing::Stepper stepper{kFrame};
    TriggerScene scene;
    auto& pedestrian = GameObject::Create("Walker");
    pedestrian.SetTag(c.engineTag);
    // The walker's near face is at 4 - 0.25 = 3.75 and the car's nose at 2. At 8 units a second
    // the gap of 1.75 closes in about 0.22 seconds.
    pedestrian.transform().SetPosition({0, 1, 4});
    auto& root = pedestrian.AddComponent<engine::Rigidbody>();
    root.SetIsKinematic(true);
    pedestrian.AddComponent<engine::BoxCollider>().SetSize({1, 2, 0.5f});
    AddTag(pedestrian, AllTags::CharacterAI);
    auto& animator = pedestrian.AddComponent<engine::Animator>();
    auto& follower = pedestrian.AddComponent<splines::SplineFollower>();
    auto& arm = GameObject::Create("Arm", &pedestrian.transform());
    // The arm sits at z 5, behind the walker as seen from the car, so the main body is hit first.
    // Its own Rigidbody shows that child bodies are set free as well.
    arm.transform().SetLocalPosition({0, 0, 1});
    auto& armBody = arm.AddComponent<engine::Rigidbody>();
    armBody.SetIsKinematic(true);
    arm.AddComponent<engine::BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    stepper.Step(2);

    scene.body->SetVelocity({0, 0, 8});
    ASSERT_TRUE(stepper.StepUntil([&] { return scene.trigger->hit; }, 2.0));
    EXPECT_TRUE(scene.game->isFailed);
    EXPECT_FALSE(scene.controller->enabled());
    // The animator and the path follower must let go, or they would keep moving a figure that
    // physics should now throw.
    EXPECT_FALSE(animator.enabled());
    EXPECT_FALSE(follower.follow);
    EXPECT_FALSE(root.isKinematic());
    EXPECT_FALSE(armBody.isKinematic());
    EXPECT_GT(root.velocity().z, 5.0f) << "thrown away from the car";
    EXPECT_EQ(scene.Played(AUDIO::DIE), c.dies);
    EXPECT_EQ(Events("level_1_fail"), 1);
  }
}

// sphere picks the shape of the volume and doubles as the expected state of the collider after the
// win.
struct WinCase {
  const char* name;
  bool sphere;
};

// Both halves of the car enter the finish in the same step.
TEST(PlayerTriggerWinTest, AWinTriggerWinsOnceHoweverManyCollidersEnterIt) {
  for (const WinCase c : {WinCase{"box", false}, WinCase{"sphere", true}}) {
    SCOPED_TRACE(c.name);
    engine::testing::Stepper stepper{kFrame};
    TriggerScene scene;
    stepper.Step(2);
    auto& flag = GameObject::Create("Finish");
    auto& finish = GameObject::Create("FinishTrigger", &flag.transform());
    // The trigger is a child of the flag, which stays at the origin; the shrinking is checked on
    // the flag, not on the trigger.
    finish.transform().SetPosition({0, kRestHeight, 0});
    engine::Collider* volume = nullptr;
    if (c.sphere) {
      auto& sphere = finish.AddComponent<engine::SphereCollider>();
      sphere.SetRadius(3.0f);
      volume = &sphere;
    } else {
      auto& box = finish.AddComponent<engine::BoxCollider>();
      box.SetSize({4, 2, 6});
      volume = &box;
    }
    volume->SetIsTrigger(true);
    AddTag(finish, AllTags::Win);
    stepper.Step();
    EXPECT_TRUE(scene.game->isWin);
    EXPECT_FALSE(scene.controller->enabled());
    EXPECT_EQ(Events("level_1_win"), 1);
    // In the sphere case the collider stays on after the win, so winning once there cannot depend
    // on the volume being switched off.
    EXPECT_EQ(volume->enabled(), c.sphere) << "only the trigger's box is switched off";

    stepper.StepFor(0.25);
    // Kill returns how many tweens it ended, so 1 means that the two car halves did not start two.
    // It has to run while the shrink is still going, and passing true jumps to the end value,
    // which the scale check then reads.
    EXPECT_EQ(tween::Kill(flag.transform(), true), 1) << "the finish shrinks once";
    EXPECT_TRUE(Near(flag.transform().localScale(), Vector3::zero()));
    stepper.StepFor(2.0);
    EXPECT_EQ(scene.wins, 1);
    // A fresh store starts at level 1, so a win handled twice would give 3.
    EXPECT_EQ(scene.game->ClassicLevel(), 2) << "advanced once";
    EXPECT_EQ(CountLines("Win"), 1);
  }
}

TEST_F(PlayerTriggerTest, APropIsThrownByTheFirstCollisionOnly) {
  auto& prop = GameObject::Create("Cone");
  // The cone's near face is at 2.75 and the car's nose at 2. At 6 units a second the gap of 0.75
  // closes in 0.125 seconds, or two frames.
  prop.transform().SetPosition({0, kRestHeight, 3});
  auto& propBody = prop.AddComponent<engine::Rigidbody>();
  propBody.SetIsKinematic(true);
  prop.AddComponent<engine::BoxCollider>().SetSize({0.5f, 1, 0.5f});
  auto& tag = AddTag(prop, AllTags::GravityApply);
  stepper.Step(2);

  scene.body->SetVelocity({0, 0, 6});
  // The tag is cleared by the hit, which makes it both the signal to stop stepping and the guard
  // against a second throw.
  ASSERT_TRUE(stepper.StepUntil([&] { return !tag.Tag; }, 2.0));
  EXPECT_FALSE(propBody.isKinematic());
  EXPECT_GT(propBody.velocity().z, 0.1f);
  EXPECT_EQ(scene.Played(AUDIO::CRASH), 1);

  // Caught up and hit again: no tag, no second throw.
  scene.Teleport(prop.transform().position() - Vector3{0, 0, 2.5f});
  // Set after Teleport, which zeroes the velocity. The high speed makes sure the car reaches the
  // cone again.
  scene.body->SetVelocity({0, 0, 30});
  stepper.StepFor(0.5);
  EXPECT_EQ(scene.Played(AUDIO::CRASH), 1);
  EXPECT_FALSE(scene.game->isFailed);
}

TEST_F(PlayerTriggerTest, LevelMarkersReactToTheCar) {
  GameObject::Create("PickAndDrop").AddComponent<PickAndDropActivity>();
  stepper.Step(2);

  // Each marker is created around the standing car, so the next frame delivers its trigger contact
  // and the car need not be driven.
  auto& crossing = Trigger("Crossing", AllTags::ZebraCrossing, {0, kRestHeight, 0}, {4, 2, 6});
  stepper.Step();
  EXPECT_FALSE(crossing.activeSelf());
  EXPECT_EQ(Events("level_1_crossing"), 2) << "the trigger's, then the crossing step's own";

  auto& cameraMark = Trigger("CameraMark", AllTags::CameraChange, {0, kRestHeight, 0}, {4, 2, 6});
  stepper.Step();
  EXPECT_FALSE(cameraMark.activeSelf());

  auto& fountain = Trigger("Fountain", AllTags::vfxFountain, {0, kRestHeight, 0}, {4, 2, 6});
  auto& first = GameObject::Create("Basin", &fountain.transform());
  auto& spray = GameObject::Create("Spray", &fountain.transform());
  // Spray is the second child and starts hidden; it is the one the trigger has to show.
  spray.SetActive(false);
  stepper.Step();
  // The box is checked here rather than the object, because an inactive parent would keep its
  // children from being seen.
  EXPECT_FALSE(fountain.GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(spray.activeSelf());
  EXPECT_TRUE(first.activeSelf());

  auto& gate = Trigger("Gate", AllTags::AnimationPlay, {0, kRestHeight, 0}, {4, 2, 6});
  auto& swing = gate.AddComponent<tween::TweenComponent>();
  swing.kind = tween::TweenComponent::Kind::LocalMove;
  // With automatic play off, a playing tween can only have been started by the trigger. It lasts a
  // second, so it is still running one frame later.
  swing.autoPlay = false;
  swing.useFrom = true;
  swing.from = {0, kRestHeight, 0};
  swing.to = {0, 5, 0};
  swing.duration = 1.0f;
  stepper.Step();
  EXPECT_FALSE(gate.GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(swing.IsPlaying());

  // A fountain with a single child warns and shows nothing; an untagged volume does nothing.
  auto& dry = Trigger("DryFountain", AllTags::vfxFountain, {0, kRestHeight, 0}, {4, 2, 6});
  GameObject::Create("Only", &dry.transform());
  auto& plain = GameObject::Create("Plain");
  plain.transform().SetPosition({0, kRestHeight, 0});
  plain.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
  stepper.Step();
  EXPECT_TRUE(engine::Debug::Contains("the fountain has no second child"));
  EXPECT_FALSE(scene.game->isFailed);
  EXPECT_FALSE(scene.game->isWin);
}

TEST_F(PlayerTriggerTest, TheForkLiftDropLowersTheForkAndWinsAfterSixAndAHalfSeconds) {
  auto& activity = GameObject::Create("ForkLiftActivity").AddComponent<ForkLiftActivity>();
  auto& dropCamera = GameObject::Create("DropCamera");
  dropCamera.SetActive(false);
  activity.dropCamera = &dropCamera;
  auto& fork = GameObject::Create("Fork", &scene.car->transform());
  // Starts at 3, and the drop lowers it to 1.12, so a reading above 2.5 means that the descent has
  // barely begun.
  fork.transform().SetLocalPosition({0, 3, 1});
  auto& forkButton = GameObject::Create("UpButton").AddComponent<ForkLiftUpDown>();
  forkButton.forkLiftUpDown_Part = &fork.transform();
  auto& indicator = GameObject::Create("PickUpIndicator");
  indicator.SetActive(false);
  scene.hints->fiveLevelPicUp_Indecator = &indicator;
  stepper.Step(2);

  auto& load = Trigger("Load", AllTags::Forklift_Pick, {0, kRestHeight, 0}, {4, 2, 6});
  auto& outline = load.AddComponent<outline::Outline>();
  stepper.Step();
  EXPECT_TRUE(activity.isTrigger_PickUp);
  EXPECT_EQ(activity.getPicUPObject.get(), &load);
  EXPECT_EQ(outline.outlineColor, engine::Color(0, 1, 0, 1));
  EXPECT_TRUE(indicator.activeSelf());
  EXPECT_TRUE(scene.trigger->forkLiftPick);
  // The load has no ZoneTrigger. That is logged, and the pick-up still goes through, as the checks
  // above show.
  EXPECT_TRUE(engine::Debug::Contains("no ZoneTrigger for the fork-lift load"));

  // The car now spans z 18 to 22, far outside the load's -3 to 3. Leaving the volume must undo the
  // pick-up flag, the green outline and the indicator.
  scene.Teleport({0, kRestHeight, 20});
  stepper.Step(2);
  EXPECT_FALSE(activity.isTrigger_PickUp);
  EXPECT_EQ(outline.outlineColor, engine::Color(1, 1, 1, 1));
  EXPECT_FALSE(indicator.activeSelf());

  auto& truck = Trigger("Truck", AllTags::Truck, {0, kRestHeight, 20}, {4, 2, 6});
  stepper.Step();
  EXPECT_TRUE(activity.hitTruck);
  // This time the volume leaves the car instead of the car leaving the volume; the exit has to be
  // noticed either way.
  truck.transform().SetPosition({0, kRestHeight, 60});
  stepper.Step(2);
  EXPECT_FALSE(activity.hitTruck);

  Trigger("DropPlace", AllTags::Forklift_Drop, {0, kRestHeight, 20}, {4, 2, 6});
  stepper.Step();
  EXPECT_TRUE(scene.trigger->hit);
  EXPECT_FALSE(scene.controller->enabled());
  EXPECT_TRUE(scene.hints->stopDialouge);
  // The waits bracket the sequence from the drop: drop camera on at 2 seconds (1.9 no, 2.1 yes),
  // fork down between 3.5 and 5.6, win at 6.5 (5.6 no, 6.8 yes).
  stepper.StepFor(1.9);
  EXPECT_FALSE(dropCamera.activeSelf());
  stepper.StepFor(0.2);
  EXPECT_TRUE(dropCamera.activeSelf());
  stepper.StepFor(1.5);
  EXPECT_GT(fork.transform().localPosition().y, 2.5f) << "the fork starts down at 3.5 s";
  stepper.StepFor(2.0);
  EXPECT_NEAR(fork.transform().localPosition().y, 1.12f, 1e-4f);
  EXPECT_FALSE(scene.game->isWin);
  stepper.StepFor(1.2);
  EXPECT_TRUE(scene.game->isWin);
  EXPECT_FALSE(dropCamera.activeSelf());

  Trigger("SecondDrop", AllTags::Forklift_Drop, {0, kRestHeight, 20}, {4, 2, 6});
  // Eight seconds outlast the 6.5 of a full drop sequence, so a second one would have had time to
  // win again.
  stepper.StepFor(8.0);
  EXPECT_EQ(Events("level_1_win"), 1);
}

TEST_F(PlayerTriggerTest, WithoutAForkTheDropStillWinsOnTime) {
  GameObject::Create("ForkLiftActivity").AddComponent<ForkLiftActivity>();
  stepper.Step(2);
  Trigger("DropPlace", AllTags::Forklift_Drop, {0, kRestHeight, 0}, {4, 2, 6});
  // Checks at 6.3 and 6.7 seconds bracket the win at 6.5: the wait is the same whether or not
  // there is a fork to lower.
  stepper.StepFor(6.3);
  EXPECT_FALSE(scene.game->isWin);
  stepper.StepFor(0.4);
  EXPECT_TRUE(scene.game->isWin);
  EXPECT_TRUE(engine::Debug::Contains("PlayerTrigger: no fork to lower at the drop"));
}

TEST_F(PlayerTriggerTest, TheLastFirePutOutSchedulesOneEndingTwoSecondsLater) {
  auto& activity = GameObject::Create("FireTruckActivity").AddComponent<FireTruckActivity>();
  std::vector<GameObject*> fires;
  for (int i = 0; i < 2; ++i) {
    fires.push_back(&GameObject::Create("Fire" + std::to_string(i)));
    fires.back()->transform().SetPosition({static_cast<float>(i * 4), 0, 10});
    AddTag(*fires.back(), AllTags::FireVFX);
    activity.fireVFX.push_back(fires.back());
  }
  // A fire removed with its object before the fight counts as out.
  auto& gone = GameObject::Create("GoneFire");
  activity.fireVFX.push_back(&gone);
  // The entry stays in the fire list after its object is destroyed, and the reference must not be
  // used from here on.
  engine::DestroyImmediate(&gone);
  auto& handle = GameObject::Create("WaterHandleDashBoard");
  activity.waterHandleDashBoard = &handle;
  auto& activityCamera = GameObject::Create("ActivityCamera");
  activityCamera.transform().SetPosition({0, 5, -10});
  auto& orbit = activityCamera.AddComponent<CameraOrbit>();
  orbit.Target = &fires[0]->transform();
  activity.activityCamera = &activityCamera;
  auto& jet = GameObject::Create("WaterJet", &scene.car->transform());
  SetReferenceCarGameObject::Instance->waterVFX = &jet;
  stepper.Step(2);

  // What the water jet's particles report on the vehicle carrying it.
  scene.trigger->OnParticleCollision(*fires[0]);
  scene.trigger->OnParticleCollision(*fires[0]);
  stepper.StepFor(0.6);
  EXPECT_FALSE(fires[0]->activeSelf());
  // The list held three entries. Two reports put out the first fire, and the destroyed one has
  // been dropped as well, which leaves one.
  EXPECT_EQ(activity.fireVFX.size(), 1u);
  EXPECT_FALSE(scene.trigger->controlLoop);

  scene.trigger->OnParticleCollision(*fires[1]);
  scene.trigger->OnParticleCollision(*fires[1]);
  // The second report empties the list at once, without a frame in between, and that sets
  // controlLoop for the ending.
  EXPECT_TRUE(activity.fireVFX.empty());
  EXPECT_TRUE(scene.trigger->controlLoop);
  stepper.StepFor(1.9);
  EXPECT_FALSE(scene.game->isWin);
  EXPECT_TRUE(handle.activeSelf());
  // Taken before the ending starts, so that a difference afterwards shows that the win set the
  // camera orbiting.
  const Vector3 before = activityCamera.transform().position();
  stepper.StepFor(0.2);
  EXPECT_TRUE(scene.game->isWin);
  EXPECT_FALSE(handle.activeSelf());
  EXPECT_FALSE(jet.activeSelf());
  stepper.Step(4);
  EXPECT_FALSE(Near(activityCamera.transform().position(), before)) << "the orbit runs";
  // Longer than the two-second delay, so another scheduled ending would have shown up as a second
  // win.
  stepper.StepFor(3.0);
  EXPECT_EQ(Events("level_1_win"), 1);
  EXPECT_EQ(CountLines("Win"), 1);
}

}  // namespace
