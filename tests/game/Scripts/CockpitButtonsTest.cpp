#include <gtest/gtest.h>

#include "content/tables/ClipTable.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/PointerEventData.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Scripts/PushBTN.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/VehicleSound.h"

namespace {

using engine::GameObject;
using Mirthwood::Essentials::Audio::AudioManager;

engine::AudioSource& Source(const char* name) {
  auto& source = GameObject::Create(name).AddComponent<engine::AudioSource>();
  source.playOnAwake = false;
  return source;
}

// An audio manager and its sources, and the component under test on an object of its own.
class CockpitButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::UseMemory();
    engine::Debug::ClearLines();
    auto& audioObject = GameObject::Create("AudioManager");
    audio = &audioObject.AddComponent<AudioManager>();
    audio->audio_Clips = content::ClipTable();
    audio->audioSource_ForIdleVehicle = &Source("Idle");
    audio->audioSource_ForRunningVehicle = &Source("Running");
    audio->audioSource_ForPoliceSRN = &Source("Siren");
    audio->audioSource_Truck = &Source("Truck");
    stepper.Step();
  }

  engine::testing::Stepper stepper{1.0 / 60.0};
  AudioManager* audio = nullptr;
  engine::PointerEventData data;
};

// A second press before the finger is lifted does nothing; the next one after the lift does.
TEST_F(CockpitButtonsTest, APressBeforeTheLiftIsIgnored) {
  GameObject::Create("Police").AddComponent<SetReferenceCarGameObject>().isPoliceCar = true;
  auto& button = GameObject::Create("PushBTN").AddComponent<PushBTN>();
  stepper.Step();
  button.OnPointerDown(data);
  EXPECT_EQ(button.counter, 1);
  button.OnPointerDown(data);
  EXPECT_EQ(button.counter, 1) << "the finger is still down";
  EXPECT_FALSE(audio->audioSource_ForPoliceSRN->isPlaying());
  button.OnPointerUp(data);
  button.OnPointerDown(data);
  EXPECT_EQ(button.counter, 0);
  EXPECT_TRUE(audio->audioSource_ForPoliceSRN->isPlaying());
}

// Without any vehicle or crane a press only says so, and the button stays free for the next.
TEST_F(CockpitButtonsTest, APressWithNoVehicleAndNoCraneDoesNothing) {
  auto& button = GameObject::Create("PushBTN").AddComponent<PushBTN>();
  stepper.Step();
  button.OnPointerDown(data);
  EXPECT_TRUE(button.isPress);
  EXPECT_EQ(button.counter, 0);
  EXPECT_TRUE(engine::Debug::Contains("PushBTN: no crane on this level"));
}

// Before the level is ready there is no level reference: a press starts no loop, and a release
// without a press changes nothing.
TEST_F(CockpitButtonsTest, TheEngineSoundIgnoresAPressBeforeTheLevelIsReady) {
  auto& sound = GameObject::Create("SteeringWheel").AddComponent<VehicleSound>();
  stepper.Step();
  audio->audioSource_ForIdleVehicle->volume = 0.4f;
  sound.OnPointerUp(data);
  sound.OnPointerDown(data);
  stepper.StepFor(1.1);
  EXPECT_FALSE(sound.isEngineSoundPlaying);
  EXPECT_FALSE(audio->audioSource_ForRunningVehicle->isPlaying());
  EXPECT_FLOAT_EQ(audio->audioSource_ForIdleVehicle->volume, 0.4f) << "no fade either way";
}

}  // namespace
