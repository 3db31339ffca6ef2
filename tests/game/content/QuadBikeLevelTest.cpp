/*
 * Drives the quad-bike level from its start to the win and checks the handlebar, pedals, panel,
 * train ride and scene reload. The fixture starts the level for each test; the ride tests then
 * call TakeTheHandlebar before ParkOnTheWagon, so the engine sounds run before the train zone
 * fires. From there simulated time decides everything: the train leaves about 2 seconds after the
 * zone and the win follows a second later. The game's objects are reached through static
 * instances, which a reload replaces, so they are read again after one.
 */
#include <gtest/gtest.h>

#include <ostream>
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
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Stepper.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/CameraOrbit.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/QuardBikeActivity.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/UIManager.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/vcam/VirtualCamera.h"
#include "tests/game/content/LevelHarness.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Mirthwood::Essentials::Audio::AudioManager;

constexpr double kFrame = 1.0 / 60.0;
const leveltest::LevelCase kLevel{"lvl13", false, content::kQuadBikeLevel};

// Counts log lines equal to the whole text, so a longer line that merely contains it is not
// counted.
int CountLines(const std::string& text) {
  int count = 0;
  for (const auto& line : engine::Debug::Lines())
    if (line.text == text) ++count;
  return count;
}

// True when at least one listed one-shot has this clip; despite the name, a clip played twice also
// passes. Shots without a clip are skipped.
bool PlayedOnce(const char* clip) {
  const auto& sfx = AudioManager::Manager->m_sfxAudioSource;
  for (const auto& shot : sfx->oneShots())
    if (shot.clip && shot.clip->name() == clip) return true;
  return false;
}

// Searched by name on every call, because a reload brings a new train and a kept pointer would
// belong to the old scene.
GameObject* Train() {
  return GameObject::Find("Train");
}

// The quad-bike level in the real "GamePlay". The bike is put on the wagon by hand, as it
// would stand once ridden up the ramp; riding there is the scenario's and autoplay's.
class QuadBikeLevelTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the test framework skip the test body, so the tests can use game,
  // bike and the activity without checking them again.
  void SetUp() override {
    game = leveltest::StartLevel(stepper, kLevel);
    ASSERT_TRUE(game && game->GetCar);
    bike = game->GetCar;
    ASSERT_TRUE(QuardBikeActivity::Instance);
  }

  QuardBikeActivity& Activity() const { return *QuardBikeActivity::Instance; }

  // The level has started (the sounds run) and the camera sits on the bike.
  void TakeTheHandlebar() {
    engine::InputSimulator::Press(0, SteeringWheelC::Instance->wheelTR->screenPosition());
    ASSERT_TRUE(stepper.StepUntil([] { return gameplaytest::Logged("level_13_start_of"); }, 2.0));
    engine::InputSimulator::Release(0);
    stepper.StepFor(3.5);
  }

  // Past the first target and onto the wagon; returns once the train zone has fired.
  void ParkOnTheWagon() {
    // Once kinematic, the bike is not pushed by gravity or contacts, so it stays exactly where the
    // loop puts it.
    bike->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    // The targets are visited in list order, with four frames (about 0.07 s) at each, so that its
    // trigger can notice the bike before it jumps on.
    for (const auto& target : GetLevelReference::Instance->target) {
      bike->transform().SetPosition(target->position());
      bike->transform().SetRotation(target->rotation());
      stepper.Step(4);
    }
    // Being a child of the wagon is what later carries the bike along. A failure here ends only
    // this helper, not the calling test.
    ASSERT_EQ(bike->transform().parent(), Activity().trainDuba.get());
  }

  engine::testing::Stepper stepper{kFrame};
  // Points into the scene of the latest StartLevel; a test that starts another level must assign
  // it again. After a plain reload it is stale, so CurrentGameManager is used instead.
  GameManager* game = nullptr;
  engine::Ref<GameObject> bike;
};

TEST_F(QuadBikeLevelTest, TheBikeBringsItsHandlebarAndPedalsToTheRide) {
  const auto* sheet = bike->GetComponent<SetReferenceCarGameObject>();
  ASSERT_TRUE(sheet && sheet->is_QuardBikeActivity);
  // The activity's references must lead into this very bike: the handlebar sits two levels below
  // it, the pedals directly below.
  EXPECT_EQ(Activity().quardBike_Handle->transform().parent()->parent(), &bike->transform());
  EXPECT_EQ(&Activity().rightPress->transform().parent()->gameObject(), bike.get());
  EXPECT_EQ(&Activity().leftPress->transform().parent()->gameObject(), bike.get());
  EXPECT_EQ(CameraOrbit::Instance->radius, 12.0f) << "the level's orbit, for a failure";
  EXPECT_EQ(CameraOrbit::Instance->height, 6.0f);
  EXPECT_FALSE(engine::Debug::Contains("no quad-bike handlebar")) << "fitted before first use";

  // The handlebar turns with the on-screen wheel: a finger on its right half, moved a quarter
  // of the way down.
  SteeringWheelC& wheel = *SteeringWheelC::Instance;
  const engine::Vector2 centre = wheel.wheelTR->screenPosition();
  engine::InputSimulator::Press(0, centre + engine::Vector2{150.0f, 0.0f});
  stepper.Step(2);
  // Both points lie about 150 units from the centre, so the finger follows the rim: atan(96 / 115)
  // is a turn of roughly 40 degrees, well over the 10 asked for below.
  engine::InputSimulator::Move(0, centre + engine::Vector2{115.0f, -96.0f});
  stepper.StepFor(1.0);
  ASSERT_GT(wheel.Angle(), 10.0f);
  const float roll = Activity().quardBike_Handle->transform().localEulerAngles().z;
  // The handlebar rolls opposite in sign to the wheel. DeltaAngle compares around the full circle,
  // so a roll read as 320 matches a wheel angle of 40, as 320 and -40 are the same direction.
  EXPECT_NEAR(engine::Mathf::DeltaAngle(roll, -wheel.Angle()), 0.0f, 2.0f);
  engine::InputSimulator::Release(0);
}

TEST_F(QuadBikeLevelTest, TheHandlebarPanelShowsOnTheBikeOnly) {
  const auto& panel = Refrence::Instance->UIManager->HandleQuardBikeDashBoard;
  ASSERT_TRUE(panel);
  EXPECT_TRUE(panel->activeInHierarchy()) << "shown once the level is ready";

  // The second level is started in the same test, so the panel is checked after a change of
  // vehicle. From here bike still refers to the first level's vehicle.
  game = leveltest::StartLevel(stepper, {"lvl1", false, 1});
  ASSERT_TRUE(game && game->GetCar);
  stepper.StepFor(3.0);
  const auto& carPanel = Refrence::Instance->UIManager->HandleQuardBikeDashBoard;
  ASSERT_TRUE(carPanel);
  // activeSelf rather than activeInHierarchy: the panel itself must be switched off, not just
  // hidden by an inactive parent.
  EXPECT_FALSE(carPanel->activeSelf()) << "a car keeps its wheel alone";
}

TEST_F(QuadBikeLevelTest, TheGearButtonLightsTheOtherPedal) {
  // The level begins in forward gear, so the first tap must give reverse and the second forward.
  // Red marks the right pedal in forward and the left one in reverse, with white on the other.
  for (const bool forward : {false, true}) {
    SCOPED_TRACE(forward ? "forward again" : "reverse");
    ASSERT_TRUE(gameplaytest::TapWidget("SwitchGearBTN"));
    stepper.Step(3);
    EXPECT_EQ(Refrence::Instance->CameraHandle->ForwardGear, forward);
    EXPECT_EQ(Activity().rightPress->sharedMaterial,
              forward ? Activity().redMaterial : Activity().whiteMaterial);
    EXPECT_EQ(Activity().leftPress->sharedMaterial,
              forward ? Activity().whiteMaterial : Activity().redMaterial);
  }
}

TEST_F(QuadBikeLevelTest, TheTrainCarriesTheBikeOffAndTheLevelIsWonASecondLater) {
  TakeTheHandlebar();
  AudioManager& audio = *AudioManager::Manager;
  ASSERT_TRUE(audio.audioSource_ForIdleVehicle->isPlaying());
  auto& camera = *Refrence::Instance->CameraHandle->virtualCamera;
  ASSERT_TRUE(camera.follow);
  const Vector3 trainStart = Train()->transform().position();
  ParkOnTheWagon();
  EXPECT_TRUE(game->stopCameraRotation);
  const Vector3 parked = bike->transform().position();

  // The zone may have fired up to four frames before ParkOnTheWagon returned, so its clock now
  // reads between 1.9 and about 1.97 s, still short of 2. The next 0.2 s takes it past that mark.
  stepper.StepFor(1.9);
  EXPECT_FALSE(PlayedOnce("Train")) << "the zone hands over after 2 s";
  EXPECT_EQ(Train()->transform().position(), trainStart);
  stepper.StepFor(0.2);
  EXPECT_TRUE(PlayedOnce("Train"));
  EXPECT_FALSE(audio.audioSource_ForIdleVehicle->isPlaying()) << "the engine stopped at once";
  EXPECT_FALSE(audio.audioSource_ForRunningVehicle->isPlaying());
  EXPECT_FALSE(camera.follow) << "the camera watches the bike go";
  EXPECT_TRUE(camera.lookAt);
  EXPECT_FALSE(game->pathLightParent->activeSelf());
  const auto& sheet = *bike->GetComponent<SetReferenceCarGameObject>();
  ASSERT_EQ(sheet.tireEffectOnBreak.size(), 2u);
  for (const auto& smoke : sheet.tireEffectOnBreak) EXPECT_FALSE(smoke->gameObject().activeSelf());

  // Now 2.9 s after parking, or at most about 2.97 s on the zone's clock, so the win due at 3 s
  // must not have come. The last 0.2 s crosses it.
  stepper.StepFor(0.8);
  EXPECT_FALSE(game->isWin);
  stepper.StepFor(0.2);
  EXPECT_TRUE(game->isWin);
  EXPECT_TRUE(gameplaytest::Logged("level_13_win"));
  const float travelled = Train()->transform().position().z - trainStart.z;
  EXPECT_GT(travelled, 0.5f);
  // The bike must have moved by the same distance as the train; a bike left on the track would
  // differ by the whole of travelled.
  EXPECT_NEAR(bike->transform().position().z - parked.z, travelled, 1e-3f) << "on the wagon";

  // The ride keeps the camera still: no orbit after the win.
  const Vector3 eye = camera.transform().position();
  stepper.StepFor(3.0);
  EXPECT_EQ(camera.transform().position(), eye);
  // Three more seconds have passed since the win, so a repeated win would show as a second line.
  EXPECT_EQ(CountLines("Win"), 1);
}

struct ReloadCase {
  const char* name;
  // Seconds after the zone fired.
  double reloadAt;
};

// The test framework finds this by argument-dependent lookup and prints the name on failure
// instead of raw bytes, so it must stay in the namespace of ReloadCase.
void PrintTo(const ReloadCase& c, std::ostream* out) {
  *out << c.name;
}

// The fixture already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class QuadBikeReloadTest : public QuadBikeLevelTest,
                           public ::testing::WithParamInterface<ReloadCase> {};

// Next, retry or the loading panel reload "GamePlay": whatever of the ride was still to come
// goes with the old scene.
TEST_P(QuadBikeReloadTest, AReloadDuringTheRideRunsNoneOfWhatWasToCome) {
  TakeTheHandlebar();
  ParkOnTheWagon();
  stepper.StepFor(GetParam().reloadAt);
  ASSERT_TRUE(gameplaytest::LoadGamePlay(stepper));
  ASSERT_TRUE(QuardBikeActivity::Instance);
  // Taken from the new train after the reload, so the later comparison shows whether that one
  // stays put.
  const Vector3 trainStart = Train()->transform().position();
  // Longer than anything left of the old ride: after a reload at 1.0 s the win would be due 2 s
  // later, after one at 2.5 s only half a second later.
  stepper.StepFor(4.0);

  EXPECT_FALSE(gameplaytest::Logged("level_13_win"));
  EXPECT_EQ(CountLines("Win"), 0);
  EXPECT_FALSE(gameplaytest::CurrentGameManager()->isWin);
  EXPECT_EQ(Train()->transform().position(), trainStart) << "the new train waits";
  // In the 2.5 s case the clip had already started before the reload, so the old shot must be gone
  // from the list too.
  EXPECT_FALSE(PlayedOnce("Train"));
}

// The moments fall on either side of the departure at 2 s, and both before the win at 3 s. A
// changed delay in the ride means choosing them again.
INSTANTIATE_TEST_SUITE_P(Moments, QuadBikeReloadTest,
                         ::testing::Values(ReloadCase{"BeforeTheTrainLeaves", 1.0},
                                           ReloadCase{"WhileTheTrainPullsAway", 2.5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
