/*
 * Plays the fire-truck level in the real scene with a simulated finger and a clock stepped by
 * hand, up to the win. The helpers build on each other: SetUp loads the level and clears the
 * popup, DriveToTheFire puts the truck on the targets, and StartTheFight waits until the fight is
 * on and the handle has hold of the jet. Only then can AimAt work, since it computes a tilt from
 * the cannon's position and turns it into a finger move. The finger stays down from one fire to
 * the next, so its position and the handle's tilt carry over between aims.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/FireTruckActivity.h"
#include "game/Scripts/FireTruckHandlr.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PlayerTrigger.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/Tutorial.h"
#include "game/props/PoliceSRN.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/vcam/VirtualCamera.h"
#include "tests/game/AdMob/AdMobTestSupport.h"
#include "tests/game/content/LevelHarness.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using Mirthwood::Essentials::Audio::AudioManager;
using Mirthwood::Essentials::TagSystem::AllTags;
using Mirthwood::Essentials::TagSystem::TagComponent;

constexpr double kFrame = 1.0 / 60.0;

// Checks the clip before reading its name, since a source may have none.
std::string ClipName(const engine::AudioSource& source) {
  return source.clip ? source.clip->name() : "";
}

// Even levels ask for a connection: the player gets past the popup by going online.
bool GetPastTheNoInternetPopup(engine::testing::Stepper& stepper) {
  // Without a popup there is nothing to wait for, and the connection state is left as it is.
  // Otherwise the result is false if the popup is still there 1.5 s after going online, which
  // fails the assert in SetUp.
  if (!gameplaytest::Find("NoInternetPopup")) return true;
  admob_test::SetOnline(true);
  return stepper.StepUntil([] { return !gameplaytest::Find("NoInternetPopup"); }, 1.5);
}

// Gives the pixel at which the main camera shows the object, without its depth; it goes stale as
// soon as the camera or the object moves.
Vector2 OnScreen(const engine::Transform& t) {
  const Vector3 at = engine::Camera::main()->WorldToScreenPoint(t.position());
  return {at.x, at.y};
}

// The fire-truck level in the real "GamePlay": the truck is brought into the fire zone by hand,
// then the fires are fought through the touch screen as a player does.
class FireTruckLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game = leveltest::StartLevel(stepper, {"lvl12", false, content::kFireTruckLevel});
    ASSERT_TRUE(game && game->GetCar);
    ASSERT_TRUE(FireTruckActivity::Instance);
    truck = game->GetCar;
    sheet = truck->GetComponent<SetReferenceCarGameObject>();
    audio = AudioManager::Manager.get();
    ASSERT_TRUE(sheet && audio);
    // Comes last in the setup, so a test body starts with the popup gone and the screen free for
    // the wheel and the handle.
    ASSERT_TRUE(GetPastTheNoInternetPopup(stepper));
  }

  // The level starts as the driver holds the wheel; then the truck is moved into each zone.
  void DriveToTheFire() {
    engine::InputSimulator::Press(0, SteeringWheelC::Instance->wheelTR->screenPosition());
    ASSERT_TRUE(stepper.StepUntil([] { return gameplaytest::Logged("level_12_start"); }, 2.0));
    engine::InputSimulator::Release(0);
    stepper.Step(2);
    // Keeps gravity and forces from moving the truck off the poses set in the loop below.
    truck->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    stepper.StepFor(0.2);
    for (const auto& target : GetLevelReference::Instance->target) {
      truck->transform().SetPosition(target->position());
      truck->transform().SetRotation(target->rotation());
      // Four frames let physics report the zone, yet last only about 0.07 s, which matters to the
      // test that times the second between the zone and the fight.
      stepper.Step(4);
    }
  }

  void StartTheFight() {
    DriveToTheFire();
    // The fight begins about a second after the zone, so 1.2 s is that delay with a little slack.
    ASSERT_TRUE(stepper.StepUntil([] { return gameplaytest::Logged("level_12_firetruck"); }, 1.2));
    // The handle takes the jet on its first frame.
    stepper.Step();
    ASSERT_TRUE(Handle().WaterHandle);
  }

  FireTruckActivity& Activity() const { return *FireTruckActivity::Instance; }
  FireTruckHandlr& Handle() const {
    // The argument makes the search include inactive objects: the first test reads the handle
    // while its dashboard is still hidden.
    return *Activity().waterHandleDashBoard->GetComponentInChildren<FireTruckHandlr>(true);
  }

  // The tilt that points the jet at `fire`'s middle, raised by the water's fall on the way.
  Vector2 TiltToward(const GameObject& fire) const {
    const engine::Transform& cannon = *Handle().WaterHandle;
    Vector3 to = fire.GetComponent<engine::Collider>()->bounds().center - cannon.position();
    const auto& jet = *sheet->waterVFX->GetComponent<engine::ParticleSystem>();
    // Flight time is taken along the straight line to the fire, a close estimate while the drop is
    // small beside the distance.
    const float t = to.magnitude() / jet.startSpeed;
    // Gravity's y is negative, so the minus sign raises the aim. For a fire 10 units away and a
    // jet of speed 20, t is 0.5; with gravity -9.81 and a modifier of 1 the aim goes up by about
    // 1.23. This is done in world space, where gravity points along y, before the change of frame
    // below.
    to.y += 0.5f * -engine::Physics::gravity().y * jet.gravityModifier * t * t;
    // The parent's frame is used because the cannon itself turns with the handle: angles measured
    // there depend neither on the truck's heading nor on the present tilt.
    const Vector3 local = cannon.parent()->InverseTransformDirection(to);
    const float yaw = std::atan2(local.x, local.z) * engine::Mathf::Rad2Deg;
    // The hypotenuse is the level distance, so the pitch does not change with the yaw. A fire
    // above the cannon gives a negative pitch.
    const float pitch = -std::atan2(local.y, std::hypot(local.x, local.z)) * engine::Mathf::Rad2Deg;
    // The jet's ±15 degrees come from the handle's ±30.
    return {2.0f * pitch, 2.0f * yaw};
  }

  // Holds the handle where the player sees it and drags it until it points the jet at `fire`.
  void AimAt(const GameObject& fire) {
    const Vector2 wanted = TiltToward(fire);
    // Pressed only for the first fire. For later ones the finger is still down, and the drag goes
    // on from where it stopped.
    if (!Handle().isDragging) {
      const Vector2 point = OnScreen(Handle().transform());
      GameObject* hit = engine::EventSystem::Raycast(point);
      ASSERT_EQ(hit, &Handle().gameObject()) << (hit ? hit->name() : "nothing");
      finger = point;
      engine::InputSimulator::Press(0, finger);
      stepper.Step();
      ASSERT_TRUE(Handle().isDragging);
    }
    // A tilt's x follows the pointer down the screen, its y the pointer to the right; 5 pixels
    // per degree.
    const Vector2 delta = wanted - Handle().currentInput;
    // From rest to a tilt of (-6, 20) the finger goes 100 pixels right and 30 up. If the next fire
    // wants (-4, 10), the difference is (2, -10), so it goes 50 left and 10 down.
    finger = finger + Vector2{delta.y * 5.0f, -delta.x * 5.0f};
    engine::InputSimulator::Move(0, finger);
    // One frame passes the move on to the handle; waiting for the water to arrive is left to the
    // caller.
    stepper.Step();
  }

  engine::testing::Stepper stepper{kFrame};
  GameManager* game = nullptr;
  engine::Ref<GameObject> truck;
  // Plain pointer to a component of the truck, valid only as long as the truck exists.
  SetReferenceCarGameObject* sheet = nullptr;
  AudioManager* audio = nullptr;
  // Last screen position of the finger; moves are added to it, so it must match what was last sent
  // to the simulator.
  Vector2 finger;
};

TEST_F(FireTruckLevelTest, TheLevelComesWithTheFireTruckItsSirenAndTheFires) {
  EXPECT_TRUE(sheet->is_FireTruck);
  ASSERT_TRUE(sheet->waterVFX);
  EXPECT_FALSE(sheet->waterVFX->activeSelf()) << "the jet waits for the fire fight";
  ASSERT_TRUE(sheet->waterVFX->GetComponent<engine::ParticleSystem>());
  EXPECT_TRUE(sheet->waterVFX->GetComponent<engine::ParticleSystem>()->collision.enabled);
  ASSERT_TRUE(sheet->policeCarSRN);
  EXPECT_TRUE(sheet->policeCarSRN->GetComponent<PoliceSRN>()) << "the siren marker";
  EXPECT_TRUE(sheet->policeCarSRN->activeSelf()) << "the lights go with the running siren";
  EXPECT_GE(Activity().fireVFX.size(), 3u);
  for (const auto& fire : Activity().fireVFX) {
    // Stops at an empty entry before the lines below read through it.
    ASSERT_TRUE(fire);
    const auto* tag = fire->GetComponent<TagComponent>();
    EXPECT_TRUE(tag && tag->IsTag(AllTags::FireVFX)) << fire->name();
    const auto* volume = fire->GetComponent<engine::Collider>();
    EXPECT_TRUE(volume && volume->isTrigger()) << fire->name();
  }
  EXPECT_FALSE(Activity().activityCamera->activeSelf());
  EXPECT_FALSE(Activity().waterHandleDashBoard->activeSelf());
  auto* orbit = Activity().activityCamera->GetComponent<CameraOrbit>();
  ASSERT_TRUE(orbit && orbit->Target);
  EXPECT_GT(orbit->radius, 0.0f);
  // The gameplay orbit takes the level's end values on the first frame.
  EXPECT_FLOAT_EQ(CameraOrbit::Instance->radius, Activity().cameraRotation_Radious);
  EXPECT_FLOAT_EQ(CameraOrbit::Instance->height, Activity().cameraRotation_Height);
  EXPECT_GT(Activity().cameraRotation_Radious, 0.0f);
  ASSERT_TRUE(Handle().arrow);
  EXPECT_TRUE(Handle().arrow->activeSelf());
  EXPECT_TRUE(Handle().HandleRotate);

  // The siren does not sound at once after loading; 3.1 s is enough for it to have begun.
  stepper.StepFor(3.1);
  EXPECT_TRUE(audio->audioSource_ForPoliceSRN->isPlaying()) << "the siren sounds on the road";
  EXPECT_EQ(ClipName(*audio->audioSource_ForPoliceSRN), "FireTruckSRN");
}

TEST_F(FireTruckLevelTest, TheFireZoneStartsTheFightWithTheSirenOffASecondLater) {
  ASSERT_TRUE(
      stepper.StepUntil([this] { return audio->audioSource_ForPoliceSRN->isPlaying(); }, 3.5));
  DriveToTheFire();
  EXPECT_FALSE(gameplaytest::Logged("level_12_firetruck"));
  // With the four frames spent on the last target this comes to about 0.97 s, just short of the
  // second; the next wait allows 0.2 s more for the fight to begin.
  stepper.StepFor(0.9);
  EXPECT_FALSE(gameplaytest::Logged("level_12_firetruck")) << "a second after the zone";
  ASSERT_TRUE(stepper.StepUntil([] { return gameplaytest::Logged("level_12_firetruck"); }, 0.2));
  EXPECT_FALSE(audio->audioSource_ForPoliceSRN->isPlaying()) << "the siren is off for the fight";
  EXPECT_TRUE(audio->audioSource_ForIdleVehicle->isPlaying());
  EXPECT_EQ(ClipName(*audio->audioSource_ForIdleVehicle), "FireTruck");
  EXPECT_FLOAT_EQ(audio->audioSource_ForIdleVehicle->volume, 0.5f);
  EXPECT_TRUE(Activity().activityCamera->activeSelf());
  EXPECT_FALSE(Refrence::Instance->CameraHandle->virtualCamera->gameObject().activeSelf());
  // Switching the gameplay camera off is not enough: the activity's camera must also be the one in
  // charge of the view.
  EXPECT_EQ(vcam::VirtualCamera::Live(),
            Activity().activityCamera->GetComponent<vcam::VirtualCamera>());
  EXPECT_FALSE(game->pathLightParent->activeSelf());
  EXPECT_TRUE(sheet->waterVFX->activeInHierarchy());
  EXPECT_TRUE(Activity().waterHandleDashBoard->activeInHierarchy());
  EXPECT_FALSE(GetLevelReference::Instance->target[1]->gameObject().activeSelf());

  // The count is remembered so that the check is about one step forward, whatever the dialogue had
  // reached before.
  const int32_t counter = Tutorial::Instance->dialougeCounter;
  // The hint comes 3 s into the fight: 2.9 s must leave the counter alone, and 0.2 s more must
  // move it by exactly one.
  stepper.StepFor(2.9);
  EXPECT_EQ(Tutorial::Instance->dialougeCounter, counter) << "not yet";
  stepper.StepFor(0.2);
  EXPECT_EQ(Tutorial::Instance->dialougeCounter, counter + 1);
  EXPECT_EQ(Tutorial::Instance->dialogueText->text(),
            GetLevelReference::Instance->dialouges[counter + 1]);
  EXPECT_EQ(Handle().WaterHandle.get(), sheet->waterVFX->transform().parent())
      << "the handle aims the truck's own jet";
}

TEST_F(FireTruckLevelTest, AReloadBeforeTheHintStepRunsNoneOfIt) {
  StartTheFight();
  // Stops inside the 3 s wait for the hint, so the step is still pending when the scene is loaded
  // again.
  stepper.StepFor(1.0);
  ASSERT_TRUE(gameplaytest::LoadGamePlay(stepper));
  ASSERT_TRUE(Tutorial::Instance);
  const engine::Ref<Tutorial> fresh = Tutorial::Instance;
  // About 2 s of the old wait were left, so 3 s go well past the moment when the old step would
  // have run.
  stepper.StepFor(3.0);
  EXPECT_EQ(fresh->dialougeCounter, 0) << "the old scene's step died with it";
  EXPECT_FALSE(gameplaytest::Logged("level_12_win"));
}

// The player's fight: the jet, aimed by the handle, puts each fire out; 2 s after the last the
// handle and the jet go, the sounds stop, the level is won and the activity camera circles.
TEST_F(FireTruckLevelTest, TheJetPutsEachFireOutAndTheLevelIsWon) {
  StartTheFight();
  // A copy, because the activity removes fires from its own list while the loop below walks
  // through them.
  const std::vector<engine::Ref<GameObject>> fires = Activity().fireVFX;
  stepper.StepFor(2.0);
  EXPECT_EQ(Activity().fireVFX.size(), fires.size()) << "the jet at rest reaches no fire";
  for (const auto& fire : fires) {
    ASSERT_EQ(Activity().fireVFX.front(), fire) << "put out in their order";
    AimAt(*fire);
    // The fire counts as out once it is no longer at the front. The test for an empty list must
    // come first, since after the last fire there is no front to read.
    ASSERT_TRUE(stepper.StepUntil(
        [&] { return Activity().fireVFX.empty() || Activity().fireVFX.front() != fire; }, 3.0))
        << fire->name() << " never reached";
    EXPECT_FALSE(Handle().arrow->activeSelf());
    // Leaving the list only starts the shrinking: after 0.25 s the fire is still active but below
    // 0.8 in height, and after 0.6 s in total it is switched off.
    stepper.StepFor(0.25);
    EXPECT_TRUE(fire->activeSelf());
    EXPECT_LT(fire->transform().localScale().y, 0.8f) << fire->name() << " shrinks";
    stepper.StepFor(0.35);
    EXPECT_FALSE(fire->activeSelf()) << fire->name() << " shrank away";
  }
  // Released only after the loop, because AimAt counts on the finger staying down between fires.
  engine::InputSimulator::Release(0);
  ASSERT_TRUE(Activity().fireVFX.empty());
  auto* trigger = truck->GetComponent<PlayerTrigger>();
  EXPECT_TRUE(trigger->controlLoop);
  EXPECT_FALSE(game->isWin);
  // The 2 s run from the moment the last fire went out, and 0.6 s of them passed in the loop, so
  // the win is due about 1.4 s from here, within the limit.
  ASSERT_TRUE(stepper.StepUntil([this] { return game->isWin; }, 2.1));
  EXPECT_FALSE(Activity().waterHandleDashBoard->activeInHierarchy());
  EXPECT_FALSE(sheet->waterVFX->activeInHierarchy());
  EXPECT_FALSE(audio->audioSource_ForIdleVehicle->isPlaying());
  EXPECT_TRUE(gameplaytest::Logged("level_12_win"));
  const Vector3 before = Activity().activityCamera->transform().position();
  stepper.StepFor(0.5);
  EXPECT_GT(Vector3::Distance(Activity().activityCamera->transform().position(), before), 0.1f)
      << "the activity camera orbits the fires";
  EXPECT_FALSE(game->isFailed);
}

}  // namespace
