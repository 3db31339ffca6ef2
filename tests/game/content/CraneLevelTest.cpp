/*
 * Plays the crane level from its start to its win in the real scene, with a simulated finger and a
 * clock stepped by hand. SetUp starts the level and puts the car on both targets in turn; the
 * crane then switches on by itself about a second later. A delivery is made of two swings and two
 * presses of the car's push button: over a piece and pick, over the drop area and let go. The
 * tests that deliver first let two seconds pass, which covers that delay. The helpers share the
 * stepper, the car and the finger's last position, so one gesture carries on from the one before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/CaraneControler.h"
#include "game/Scripts/CraneActivity.h"
#include "game/Scripts/CranePicker.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PushBTN.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Tutorial.h"
#include "game/vehicle/SteeringWheelC.h"
#include "tests/game/content/LevelHarness.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// One step is a sixtieth of a second, so Step(3) is 0.05 s of game time.
constexpr double kFrame = 1.0 / 60.0;

// Projects through the main camera and drops the depth. The point holds only for the current view,
// so it is worked out again just before each press.
Vector2 OnScreen(const engine::Transform& t) {
  const Vector3 at = engine::Camera::main()->WorldToScreenPoint(t.position());
  return {at.x, at.y};
}

// A carried piece hangs as a child under the hook's store point, so counting children answers the
// question. A missing store point counts as carrying nothing.
bool Carrying() {
  const auto& store = CranePicker::Instance->storeParentPoint;
  return store && store->childCount() > 0;
}

// The crane level in the real "GamePlay": the car is brought into the crane's zone by hand, then
// the crane is worked through the touch screen as a player does.
class CraneLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = leveltest::StartLevel(stepper, {"lvl7", false, content::kCraneLevel});
    ASSERT_TRUE(game && game->GetCar);
    car = game->GetCar;
    // The level starts as the driver holds the wheel; then the car is moved by hand.
    engine::InputSimulator::Press(0, SteeringWheelC::Instance->wheelTR->screenPosition());
    // The log entry is the sign that the level has started; the finger stays down until it
    // appears, and the wait gives up after 2 s.
    ASSERT_TRUE(stepper.StepUntil([] { return gameplaytest::Logged("level_7_start_of"); }, 2.0));
    engine::InputSimulator::Release(0);
    stepper.Step(2);
    // A kinematic body is not moved by gravity or forces, so the car keeps the poses set below.
    car->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    stepper.StepFor(0.2);
    GetLevelReference& reference = *GetLevelReference::Instance;
    ASSERT_EQ(reference.target.size(), 2u);
    for (const auto& target : reference.target) {
      car->transform().SetPosition(target->position());
      car->transform().SetRotation(target->rotation());
      // Four frames on each target let physics notice the overlap before the car jumps on. The car
      // ends up standing on target[1].
      stepper.Step(4);
    }
  }

  CraneActivity& Activity() const { return *CraneActivity::Instance; }
  CaraneControler& Handle() const { return *CaraneControler::Instance; }

  // Presses the handle where the driver sees it.
  void Grab() {
    // The raycast asks what a finger would hit at that point, so a handle covered by something
    // else fails here with the name of what covers it.
    const Vector2 point = OnScreen(Handle().transform());
    GameObject* hit = engine::EventSystem::Raycast(point);
    ASSERT_EQ(hit, &Handle().gameObject()) << (hit ? hit->name() : "nothing");
    finger = point;
    engine::InputSimulator::Press(0, finger);
    stepper.Step();
    ASSERT_TRUE(Handle().isDragging);
  }

  // Drags the handle until the hook is over `target` (the tilt heading toward it), then lets go.
  void SwingTo(const engine::Transform& target, bool CranePicker::*over) {
    Grab();
    // Only x and z are used, the height does not matter. The yaw is in radians, 0 along +z and
    // growing toward +x.
    const Vector3 d = target.position() - Handle().craneTop->position();
    const float yaw = std::atan2(d.x, d.z);
    // The tilt is 28 long in any direction: a target along +z gives (28, 0), one along +x gives
    // (0, -28).
    const Vector2 wanted{28.0f * std::cos(yaw), -28.0f * std::sin(yaw)};
    // A tilt's x follows the pointer down the screen, its y the pointer to the right; 5 pixels
    // per degree.
    const Vector2 delta = wanted - Handle().currentInput;
    // Only the difference from the present tilt is dragged, as the handle may not be at rest. From
    // (0, 0) to (28, 0) the finger goes 140 pixels down; from (0, 0) to (0, -28) it goes 140
    // pixels left.
    finger = finger + Vector2{delta.y * 5.0f, -delta.x * 5.0f};
    engine::InputSimulator::Move(0, finger);
    // One move is enough: the finger then stays put while frames run until the hook raises the
    // flag chosen by the caller, isWood or isDrop.
    ASSERT_TRUE(stepper.StepUntil([over] { return (*CranePicker::Instance).*over; }, 10.0));
    engine::InputSimulator::Release(0);
    stepper.Step();
    EXPECT_FALSE(Handle().isDragging);
  }

  void TapPushButton() {
    auto* button = car->GetComponentInChildren<PushBTN>();
    ASSERT_TRUE(button);
    const Vector2 point = OnScreen(button->transform());
    ASSERT_EQ(engine::EventSystem::Raycast(point), &button->gameObject());
    engine::InputSimulator::Tap(0, point);
    stepper.Step(3);
  }

  void Deliver() {
    // A delivered piece leaves the list, so the front is a new piece on the next call. The
    // reference is taken now because the checks below still need this piece afterwards.
    GameObject& piece = *Activity().pickWoodPieces.front();
    SwingTo(piece.transform(), &CranePicker::isWood);
    EXPECT_TRUE(Tutorial::Instance->Level_7_PickWoodDialogue->activeSelf());
    TapPushButton();
    EXPECT_FALSE(Tutorial::Instance->Level_7_PickWoodDialogue->activeSelf());
    // The pick takes time; pickSoundPlay going false marks its end, and only then are the piece's
    // parent and the drop hints checked.
    ASSERT_TRUE(stepper.StepUntil([] { return !CranePicker::Instance->pickSoundPlay; }, 4.0));
    EXPECT_EQ(piece.transform().parent(), CranePicker::Instance->storeParentPoint.get());
    EXPECT_TRUE(Activity().dropWoodVFX->activeSelf());
    EXPECT_TRUE(Tutorial::Instance->Level_7_WoodDropIndecator->activeSelf());
    SwingTo(*GameObject::Find("WoodDropArea")->transform().parent(), &CranePicker::isDrop);
    EXPECT_TRUE(Tutorial::Instance->Level_7_DropWoodDialogue->activeSelf());
    TapPushButton();
    EXPECT_FALSE(Carrying());
    EXPECT_EQ(piece.transform().parent(), Activity().dropWoodVFX->transform().parent())
        << "on the truck's load bed";
  }

  engine::testing::Stepper stepper{kFrame};
  GameManager* game = nullptr;
  // Taken once in SetUp. When the second delivery makes the truck the game's GetCar, this still
  // refers to the car with the push button.
  engine::Ref<GameObject> car;
  Vector2 finger;
};

TEST_F(CraneLevelTest, TheCraneZoneHandsTheDriverTheCraneASecondLater) {
  const auto& sheet = *car->GetComponent<SetReferenceCarGameObject>();
  EXPECT_FALSE(sheet.isPoliceCar || sheet.is_FireTruck) << "the push button works the crane";
  EXPECT_TRUE(game->stopCameraRotation);
  EXPECT_FALSE(GetLevelReference::Instance->craneActivity_On);
  // The two checks of craneActivity_On bracket the delay: off right after the zone, on 1.1 s
  // later.
  stepper.StepFor(1.1);
  EXPECT_TRUE(GetLevelReference::Instance->craneActivity_On);
  EXPECT_TRUE(gameplaytest::Logged("level_7_crane_activity"));
  EXPECT_FALSE(DashBoard::Instance->gameObject().activeSelf());
  EXPECT_TRUE(Activity().craneDashBoard->activeInHierarchy());
  EXPECT_TRUE(Activity().craneActivityCamera->activeSelf());
  EXPECT_TRUE(Activity().vfxWood->activeSelf());
  EXPECT_FALSE(game->pathLightParent->activeSelf());
  EXPECT_FALSE(GetLevelReference::Instance->target[1]->gameObject().activeSelf());
  EXPECT_EQ(Activity().pickWoodPieces.size(), 4u);
}

// Counts what a collider's object meets.
class Meetings : public engine::Component {
 public:
  // Trigger overlaps and solid contacts both add to it, so a zero rules out either kind.
  int count = 0;
  void OnTriggerEnter(engine::Collider&) override { ++count; }
  void OnCollisionEnter(const engine::Collision&) override { ++count; }
};

TEST_F(CraneLevelTest, TheCockpitControlsMeetNothingInTheCarYetTakeTheFinger) {
  auto* button = car->GetComponentInChildren<PushBTN>();
  ASSERT_TRUE(button);
  EXPECT_EQ(button->gameObject().layer(), content::kCockpitLayer);
  auto& pressed = button->gameObject().AddComponent<Meetings>();
  stepper.StepFor(2.0);
  ASSERT_TRUE(CaraneControler::Instance);
  EXPECT_EQ(Handle().gameObject().layer(), content::kCockpitLayer);
  auto& dragged = Handle().gameObject().AddComponent<Meetings>();
  // A whole delivery presses both controls, and its raycasts assert that the finger finds them, so
  // zero counts afterwards show that touch works without any physical contact.
  Deliver();
  EXPECT_EQ(pressed.count, 0);
  EXPECT_EQ(dragged.count, 0);
}

// Two of the four pieces are enough: the list goes from 4 to 3 with no win, then to 2, which hands
// the role of vehicle to the truck.
TEST_F(CraneLevelTest, TwoDeliveriesEndTheJobWithTheTruckAsTheVehicleAndWinASecondLater) {
  // The driver's eye catches up with the car that was moved by hand.
  stepper.StepFor(2.0);
  Deliver();
  EXPECT_EQ(Activity().pickWoodPieces.size(), 3u);
  EXPECT_FALSE(game->isWin);
  Deliver();
  EXPECT_EQ(Activity().pickWoodPieces.size(), 2u);
  GameObject* truck = GameObject::Find("WoodTruck");
  ASSERT_TRUE(truck);
  EXPECT_EQ(game->GetCar.get(), truck);
  EXPECT_EQ(SetReferenceCarGameObject::Instance.get(),
            truck->GetComponent<SetReferenceCarGameObject>());
  EXPECT_FALSE(Activity().craneDashBoard->activeInHierarchy());
  EXPECT_FALSE(Activity().dropWoodVFX->activeSelf());
  auto* orbit = Activity().craneActivityCamera->GetComponent<CameraOrbit>();
  EXPECT_EQ(orbit->Target.get(), &Activity().dropWoodVFX->transform());
  EXPECT_FALSE(game->isWin) << "not yet";
  // The win is due a second after the second delivery; 1.05 s leaves three frames of slack.
  stepper.StepFor(1.05);
  EXPECT_TRUE(game->isWin);
  EXPECT_FALSE(game->isFailed);
  EXPECT_TRUE(gameplaytest::Logged("level_7_win"));
}

}  // namespace
