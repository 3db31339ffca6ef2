/*
 * Plays the police-car level through simulated touches and checks the siren in its two forms: the
 * looped audio source and the object switched on under the car. The level must first be brought to
 * its running state: popup gone, wheel held until the start is logged, then a wait of 3.1 seconds.
 * After that two taps on the cockpit button turn the siren off and on again, with sound and object
 * expected to change together.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/PushBTN.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/vehicle/SteeringWheelC.h"
#include "tests/game/AdMob/AdMobTestSupport.h"
#include "tests/game/content/LevelHarness.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using Mirthwood::Essentials::Audio::AudioManager;

constexpr double kFrame = 1.0 / 60.0;

std::string ClipName(const engine::AudioSource& source) {
  return source.clip ? source.clip->name() : "";
}

// Keeps only x and y of the projected point, as touches and raycasts need no depth. A main camera
// must exist, because it is dereferenced unchecked.
Vector2 OnScreen(const engine::Transform& t) {
  const Vector3 at = engine::Camera::main()->WorldToScreenPoint(t.position());
  return {at.x, at.y};
}

// Even levels ask for a connection: the player gets past the popup by going online.
bool GetPastTheNoInternetPopup(engine::testing::Stepper& stepper) {
  // No popup counts as success, so the result is false only when one was up and still stands 1.5
  // simulated seconds after going online.
  if (!gameplaytest::Find("NoInternetPopup")) return true;
  admob_test::SetOnline(true);
  return stepper.StepUntil([] { return !gameplaytest::Find("NoInternetPopup"); }, 1.5);
}

// A police car drives level 6: its siren sounds from the start and the cockpit's push button
// switches it and its lights.
TEST(PoliceCarLevelTest, TheSirenButtonSwitchesTheSirenOnTheRoad) {
  engine::testing::Stepper stepper{kFrame};
  GameManager* game = leveltest::StartLevel(stepper, {"lvl6", false, content::kPoliceCarLevel});
  ASSERT_TRUE(game && game->GetCar);
  ASSERT_TRUE(GetPastTheNoInternetPopup(stepper));
  auto* sheet = game->GetCar->GetComponent<SetReferenceCarGameObject>();
  ASSERT_TRUE(sheet && sheet->isPoliceCar && sheet->policeCarSRN);
  AudioManager& audio = *AudioManager::Manager;
  // The finger stays on the wheel until the start line is logged; releasing it earlier could end
  // the touch before the level has seen it.
  engine::InputSimulator::Press(0, SteeringWheelC::Instance->wheelTR->screenPosition());
  ASSERT_TRUE(stepper.StepUntil([] { return gameplaytest::Logged("level_6_start"); }, 2.0));
  engine::InputSimulator::Release(0);
  stepper.StepFor(3.1);
  ASSERT_TRUE(audio.audioSource_ForPoliceSRN->isPlaying());
  EXPECT_EQ(ClipName(*audio.audioSource_ForPoliceSRN), "PoliceCar");
  EXPECT_TRUE(sheet->policeCarSRN->activeSelf());

  // The button is looked up and projected again on each call, since the car and camera may have
  // moved between taps. A failed ASSERT here leaves only the lambda, so the test body still runs
  // its later expectations.
  auto tap = [&stepper, game] {
    auto* button = game->GetCar->GetComponentInChildren<PushBTN>();
    ASSERT_TRUE(button);
    const Vector2 point = OnScreen(button->transform());
    // Tapping a screen point proves little if something else covers it, so the topmost hit must be
    // the button's own object.
    ASSERT_EQ(engine::EventSystem::Raycast(point), &button->gameObject()) << "the driver sees it";
    engine::InputSimulator::Tap(0, point);
    stepper.Step(3);
  };
  tap();
  EXPECT_FALSE(audio.audioSource_ForPoliceSRN->isPlaying());
  EXPECT_FALSE(sheet->policeCarSRN->activeSelf());
  stepper.StepFor(0.5);
  tap();
  EXPECT_TRUE(audio.audioSource_ForPoliceSRN->isPlaying());
  EXPECT_FLOAT_EQ(audio.audioSource_ForPoliceSRN->volume, 0.2f);
  EXPECT_TRUE(sheet->policeCarSRN->activeSelf());
  EXPECT_FALSE(engine::Debug::Contains("PushBTN: no crane")) << "the button works the siren";
}

}  // namespace
