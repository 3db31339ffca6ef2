/*
 * Drives a live AudioManager on a scene object and checks which clip lands on which source, at
 * what volume, and what reaches the recorded Android vibrator. The fixture wires five sources and
 * the full clip table, and some tests swap in a few rows of their own before calling the manager.
 * Results are read back through a source's clip name, its volume or its list of one-shots. Fades,
 * delayed starts and sequences advance with the stepper, so a test has to step before it looks at
 * them.
 */
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "content/tables/ClipTable.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/os/AndroidBridge.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "game/Essentials/Audio System/Scripts/Audios/Vibration.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Scripts/SetReferenceCarGameObject.h"

namespace {

using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;
using Mirthwood::Essentials::Audio::Vibration;
using Row = AudioManager::Audio_Clip;
using Kind = engine::VibratorCall::Kind;

// The clip name is what the tests read back, so two rows that share a row name can still be told
// apart by their clips.
std::shared_ptr<engine::AudioClip> Clip(const std::string& name, float seconds = 1.0f) {
  return engine::AudioClip::Create(name, seconds);
}

// A missing source or a source without a clip gives an empty string, so a failed comparison prints
// a readable difference instead of dereferencing null.
std::string NameOf(const engine::Ref<engine::AudioSource>& source) {
  return source && source->clip ? source->clip->name() : "";
}

// The gameplay scene's audio object: the manager and its sources, wired as the editor would.
class AudioManagerTest : public ::testing::Test {
 protected:
  AudioManagerTest() : stepper(0.1) {
    engine::PlayerPrefs::UseMemory();
    // Console lines are static state; one left by an earlier test could satisfy a Contains check
    // here.
    engine::Debug::ClearLines();
    auto& object = engine::GameObject::Create("AudioManager");
    // The object stays inactive until the sources and the table are assigned, so the manager comes
    // alive fully wired at SetActive(true).
    object.SetActive(false);
    // With playOnAwake off, a source sounds because the manager started it, which is what the
    // isPlaying checks rely on.
    auto source = [&object] {
      auto& s = object.AddComponent<engine::AudioSource>();
      s.playOnAwake = false;
      return engine::Ref<engine::AudioSource>(s);
    };
    AudioManager& m = object.AddComponent<AudioManager>();
    m.m_sfxAudioSource = source();
    m.audioSource_ForIdleVehicle = source();
    m.audioSource_ForRunningVehicle = source();
    m.audioSource_ForPoliceSRN = source();
    m.audioSource_Truck = source();
    // The four vehicle sources loop until stopped. The effects source is left out because the
    // single-shot and sequence tests wait for it to fall silent.
    for (auto* s : {&m.audioSource_ForIdleVehicle, &m.audioSource_ForRunningVehicle,
                    &m.audioSource_ForPoliceSRN, &m.audioSource_Truck})
      (*s)->loop = true;
    m.audio_Clips = content::ClipTable();
    object.SetActive(true);
    manager = m;
  }

  std::vector<engine::VibratorCall> Effects() const {
    return engine::AndroidBridge::vibrator().CallsOf(Kind::VibrateEffect);
  }

  // Finished shots drop out of the list, so the sequence test sees Close alone after 0.55 seconds,
  // not Click and Close.
  std::vector<std::string> OneShots() const {
    std::vector<std::string> names;
    for (const auto& shot : manager->m_sfxAudioSource->oneShots())
      names.push_back(shot.clip->name());
    return names;
  }

  engine::testing::Stepper stepper;
  // Held as a Ref so that a test can destroy the manager and then see this handle turn false.
  engine::Ref<AudioManager> manager;
};

TEST_F(AudioManagerTest, ClaimsTheEmptyFieldAndEveryClipNameHasARow) {
  EXPECT_EQ(AudioManager::Manager, manager);
  auto& later = engine::GameObject::Create("Second").AddComponent<AudioManager>();
  EXPECT_EQ(AudioManager::Manager, manager) << "a second live instance does not claim it";
  EXPECT_FALSE(later.destroyed());

  // The set counts distinct names, while the loop still demands a clip of positive length from
  // every row, repeated names included.
  std::set<std::string> names;
  for (const Row& row : manager->audio_Clips) {
    names.insert(row.Name);
    EXPECT_TRUE(row.Clip && row.Clip->length() > 0.0f) << row.Name;
  }
  EXPECT_EQ(names.size(), 30u);
  for (const auto* name : {&AUDIO::LOSE, &AUDIO::QUARBIKE_IDLE, &AUDIO::TRUCK_LOOP,
                           &AUDIO::FIRETRUCK_SRN, &AUDIO::ENGINE_START})
    EXPECT_TRUE(names.contains(*name)) << *name;
  // The spelling of a constant and its value differ, and rows are found by the value, so the table
  // has to carry these exact strings.
  EXPECT_EQ(AUDIO::QUARBIKE_IDLE, "QuardBike_Idle");
  EXPECT_EQ(AUDIO::TRUCK_LOOP, "TruckLoop");
}

// Two rows are called Crash, and neither crash_b nor the length 99 may show up. The name without a
// row must add no sound and no vibration, which the single entry in both lists proves.
TEST_F(AudioManagerTest, OnlyTheFirstRowOfANameSoundsAndDecidesTheVibration) {
  engine::PlayerPrefs::SetInt("Haptic", 1);
  // A row holds its name, whether it may vibrate, the vibration length in milliseconds and the
  // clip.
  manager->audio_Clips = {{"Crash", true, 15, Clip("crash_a")},
                          {"Crash", true, 99, Clip("crash_b")},
                          {"Click", false, 50, Clip("click")}};
  manager->PlayOneShot(AUDIO::CRASH);
  manager->PlayOneShot("Nothing");
  EXPECT_EQ(OneShots(), (std::vector<std::string>{"crash_a"}));
  ASSERT_EQ(Effects().size(), 1u);
  EXPECT_EQ(Effects()[0].effect.milliseconds, 15) << "the row's length, not the clip's";
  // 255 is the strongest amplitude Android accepts; the row decides the length alone.
  EXPECT_EQ(Effects()[0].effect.amplitude, 255);
}

// PlayOneShot needs both the preference and the row's permission, while OnlyVibration needs just
// the preference and lasts 20 ms. With Haptic 1 and a row that forbids it, the lengths are {20};
// with Haptic 2 and a row that allows it, they are {40, 20}.
TEST_F(AudioManagerTest, VibratesOnlyWhenHapticIsOnAndTheRowAllowsIt) {
  struct Case {
    std::optional<int> haptic;  // the stored "Haptic"; empty: absent
    bool allow;
    bool vibrates;
  };
  const Case cases[] = {
      {std::nullopt, true, false}, {0, true, false}, {1, true, true},
      {1, false, false},           {2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.haptic ? std::to_string(*c.haptic) : "absent");
    // Everything stored is wiped first, so the nullopt case really runs without the key instead of
    // inheriting the previous case's value.
    engine::PlayerPrefs::DeleteAll();
    if (c.haptic) engine::PlayerPrefs::SetInt("Haptic", *c.haptic);
    engine::AndroidBridge::vibrator().ClearCalls();
    manager->audio_Clips = {{"Win", c.allow, 40, Clip("win")}};
    manager->PlayOneShot(AUDIO::WIN);
    manager->OnlyVibration();
    std::vector<int64_t> lengths;
    for (const auto& call : Effects()) lengths.push_back(call.effect.milliseconds);
    // An absent key counts as 0, and a value other than 0 turns vibration on, so 2 works like 1.
    const bool tap = c.haptic.value_or(0) != 0;
    std::vector<int64_t> expected;
    if (c.vibrates) expected.push_back(40);
    if (tap) expected.push_back(20);
    EXPECT_EQ(lengths, expected);
  }
}

TEST_F(AudioManagerTest, ARowWithAZeroLengthStillCallsTheVibration) {
  engine::PlayerPrefs::SetInt("Haptic", 1);
  // The console line is the only trace a zero-length call leaves here, so the log level is set
  // before the click.
  Vibration::LogLevel = Vibration::logLevel::Warning;
  manager->audio_Clips = {{"Click", true, 0, Clip("click")}};
  manager->ButtonClick();
  EXPECT_EQ(OneShots(), (std::vector<std::string>{"click"}));
  EXPECT_TRUE(engine::Debug::Contains("Vibrate (0, -1, False)"));
  EXPECT_TRUE(Effects().empty()) << "the phone takes only a positive length";
}

// The range is closed at both ends: 1.0 comes back as 0.7, -0.5 as 0, and 0.7 itself passes
// unchanged.
TEST_F(AudioManagerTest, SetVolumeKeepsTheRunningEngineBetweenZeroAndSevenTenths) {
  const std::pair<float, float> cases[] = {{1.0f, 0.7f}, {-0.5f, 0.0f}, {0.3f, 0.3f}, {0.7f, 0.7f}};
  for (const auto& [asked, got] : cases) {
    manager->SetVolume(asked);
    EXPECT_FLOAT_EQ(manager->audioSource_ForRunningVehicle->volume, got) << asked;
  }
}

TEST_F(AudioManagerTest, PlayAudioStartsTheFirstRowOnTheSourceAndStopQuicklyStopsTheFour) {
  manager->CarIdleSound(AUDIO::ENGINE_IDLE);
  manager->CarRunningSound(AUDIO::ENGINE_LOOP, 0.1f);
  manager->PoliceSRNSound(AUDIO::POLICECAR, 0.2f);
  manager->TruckBackSound(AUDIO::TRUCK, 0.5f);
  // A name without a row must leave the volume alone as well as the clip, so the truck stays at
  // 0.5 and does not jump to 0.9.
  manager->TruckBackSound("Unknown", 0.9f);
  manager->PlayOneShot(AUDIO::CLICK);
  EXPECT_EQ(NameOf(manager->audioSource_ForIdleVehicle), "Engine_Idle");
  EXPECT_FLOAT_EQ(manager->audioSource_ForRunningVehicle->volume, 0.1f);
  EXPECT_EQ(NameOf(manager->audioSource_Truck), "Truck") << "an unknown name changes nothing";
  EXPECT_FLOAT_EQ(manager->audioSource_Truck->volume, 0.5f);

  manager->StopQuickly();
  for (const auto& source :
       {manager->audioSource_ForIdleVehicle, manager->audioSource_ForRunningVehicle,
        manager->audioSource_ForPoliceSRN, manager->audioSource_Truck})
    EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(manager->m_sfxAudioSource->isPlaying()) << "one-shots are left alone";
}

// FadeOutEngineRunning is a crossfade: the running engine sinks from 0.6 to 0 while the idle
// engine climbs from 0 to 1. FadeOutEngineIdle then takes the idle engine back to 0.
TEST_F(AudioManagerTest, FadesMoveTheVolumesOverOneSecond) {
  manager->CarIdleSound(AUDIO::ENGINE_IDLE, 0.0f);
  manager->CarRunningSound(AUDIO::ENGINE_LOOP, 0.6f);
  manager->FadeOutEngineRunning();
  stepper.StepFor(0.5);
  const float idleHalfway = manager->audioSource_ForIdleVehicle->volume;
  EXPECT_GT(idleHalfway, 0.0f);
  EXPECT_LT(idleHalfway, 1.0f);
  // Together with the first half second this makes 1.1, a little past the one-second fade, so both
  // volumes must have reached their end values exactly.
  stepper.StepFor(0.6);
  EXPECT_FLOAT_EQ(manager->audioSource_ForIdleVehicle->volume, 1.0f);
  EXPECT_FLOAT_EQ(manager->audioSource_ForRunningVehicle->volume, 0.0f);
  manager->FadeOutEngineIdle();
  stepper.StepFor(1.1);
  EXPECT_FLOAT_EQ(manager->audioSource_ForIdleVehicle->volume, 0.0f);
}

// Expected timeline: silence at 1.85 seconds, Engine_Start by 2.0, then the idle loop and any
// siren by 3.0. The quad flag picks the idle clip independently of the siren, and police wins when
// both siren flags are set.
TEST_F(AudioManagerTest, StartSoundVehicleCountsRealTimeAndReadsTheVehicleAtThreeSeconds) {
  struct Case {
    bool quad, police, fire;
    const char* idle;
    const char* siren;  // nullptr: silent
    float sirenVolume;
  };
  const Case cases[] = {
      {true, true, false, "QuardBike_Idle", "PoliceCar", 0.2f},
      {false, false, true, "Engine_Idle", "FireTruckSRN", 0.5f},
      {false, true, true, "Engine_Idle", "PoliceCar", 0.2f},
      {false, false, false, "Engine_Idle", nullptr, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.idle + std::string(" / ") + (c.siren ? c.siren : "no siren"));
    // Sounds left from the previous case would break the silence check or pass for this case's
    // idle loop, so all five sources are stopped.
    manager->StopQuickly();
    manager->m_sfxAudioSource->Stop();
    auto& vehicle = engine::GameObject::Create("Vehicle").AddComponent<SetReferenceCarGameObject>();
    engine::Time::SetTimeScale(0.0f);  // game time stands still: the steps count real time
    manager->StartSoundVehicle();
    // The flags are read when the second step runs, not at the call.
    vehicle.is_QuardBikeActivity = c.quad;
    vehicle.isPoliceCar = c.police;
    vehicle.is_FireTruck = c.fire;
    stepper.StepFor(1.85);
    EXPECT_TRUE(OneShots().empty());
    stepper.StepFor(0.15);
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"Engine_Start"}));
    EXPECT_FALSE(manager->audioSource_ForIdleVehicle->isPlaying());
    stepper.StepFor(1.0);
    EXPECT_EQ(NameOf(manager->audioSource_ForIdleVehicle), c.idle);
    EXPECT_TRUE(manager->audioSource_ForIdleVehicle->isPlaying());
    EXPECT_FLOAT_EQ(manager->audioSource_ForIdleVehicle->volume, 1.0f);
    EXPECT_EQ(manager->audioSource_ForPoliceSRN->isPlaying(), c.siren != nullptr);
    if (c.siren) {
      EXPECT_EQ(NameOf(manager->audioSource_ForPoliceSRN), c.siren);
      EXPECT_FLOAT_EQ(manager->audioSource_ForPoliceSRN->volume, c.sirenVolume);
    }
    // The old vehicle is removed, with a step to complete it, so the next case reads the flags of
    // its own vehicle.
    engine::Destroy(&vehicle.gameObject());
    engine::Time::SetTimeScale(1.0f);
    stepper.Step();
  }
}

TEST_F(AudioManagerTest, StartSoundVehicleDoesNothingOnceItsManagerIsGone) {
  engine::GameObject::Create("Vehicle").AddComponent<SetReferenceCarGameObject>();
  // The source handle is copied now because it can no longer be reached through the manager after
  // the destroy. Only the component is destroyed, so the source itself lives on.
  const auto idle = manager->audioSource_ForIdleVehicle;
  manager->StartSoundVehicle();
  // At 2.5 seconds the start sound has played and the idle loop is still due at 3.0, so the
  // manager disappears in the middle of the wait.
  stepper.StepFor(2.5);
  engine::Destroy(manager.get());
  stepper.StepFor(1.0);
  EXPECT_FALSE(manager);
  EXPECT_FALSE(idle->isPlaying());
}

// The same name is refused while the effects source is sounding, yet a different one may join it.
// Once the source is silent, Win is accepted again.
TEST_F(AudioManagerTest, SingleShotIsNotStackedOnItselfWhileTheEffectsSourceSounds) {
  manager->PlaySingelShotOnly(AUDIO::WIN);
  manager->PlaySingelShotOnly(AUDIO::WIN);
  EXPECT_EQ(OneShots(), (std::vector<std::string>{"Win"}));
  manager->PlaySingelShotOnly(AUDIO::CLICK);
  EXPECT_EQ(OneShots(), (std::vector<std::string>{"Win", "Click"}));
  ASSERT_TRUE(stepper.StepUntil([&] { return !manager->m_sfxAudioSource->isPlaying(); }, 10.0));
  manager->PlaySingelShotOnly(AUDIO::WIN);
  EXPECT_EQ(OneShots(), (std::vector<std::string>{"Win"}));
}

TEST_F(AudioManagerTest, SequencesPlayInTurnAndStopAtAnUnknownName) {
  // Three gaps sit between four names. Click starts at once and Close after 0.5 seconds; the
  // unknown third name ends the run, so Win stays silent.
  manager->PlaySequence({AUDIO::CLICK, AUDIO::CLOSE, "Unknown", AUDIO::WIN}, {0.5f, 0.5f, 0.5f});
  EXPECT_EQ(OneShots(), (std::vector<std::string>{"Click"}));
  stepper.StepFor(0.55);
  EXPECT_EQ(OneShots(), (std::vector<std::string>{"Close"}));
  stepper.StepFor(2.0);
  EXPECT_TRUE(OneShots().empty()) << "the unknown name ends the sequence";

  // Without gaps, the next clip waits until the effects source has finished the one before it.
  manager->PlaySequence({AUDIO::WIN, AUDIO::CLICK});
  stepper.Step();
  EXPECT_EQ(OneShots(), (std::vector<std::string>{"Win"}));
  stepper.StepFor(2.0);
  EXPECT_EQ(OneShots(), (std::vector<std::string>{"Win"})) << "waits for silence";
  ASSERT_TRUE(
      stepper.StepUntil([&] { return OneShots() == std::vector<std::string>{"Click"}; }, 5.0));
}

}  // namespace
