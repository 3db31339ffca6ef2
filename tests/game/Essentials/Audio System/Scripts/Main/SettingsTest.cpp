/*
 * Checks the music, effects and vibration switches of the settings panel, first in the shipped
 * scene and then on panels built by hand. The first fixture starts GamePlay, opens the panel
 * through its menu button and presses buttons by object name. It then compares what must agree
 * after a press: the stored PlayerPrefs key, the on and off objects shown, and the mute flags of
 * the audio sources. Stored values have to be seeded before Start(), because the panel acts on
 * them when it first runs. The second fixture creates its panel inactive, so a test can fill the
 * fields before activation starts the component.
 */
#include "game/Essentials/Audio System/Scripts/Main/Settings.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/os/AndroidBridge.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Monetization/AdsManager.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using Mirthwood::Essentials::Audio::AudioManager;
using Mirthwood::Essentials::Audio::Settings;
using Mirthwood::Monetization::AdsManager;

// The shipped "GamePlay" with the services; the settings panel is opened from the menu.
class SettingsInGamePlayTest : public ::testing::Test {
 protected:
  void SetUp() override { gameplaytest::ResetGameState(); }

  void Start() { ASSERT_TRUE(gameplaytest::StartGamePlay(stepper)); }

  // Invokes onClick directly instead of sending pointer input. The handlers have run by the time
  // this returns, so tests check the result without a further step.
  static void Tap(const std::string& name) {
    engine::GameObject* object = gameplaytest::Find(name);
    ASSERT_NE(object, nullptr) << name;
    object->GetComponent<engine::Button>()->onClick.Invoke();
  }

  void OpenSettings() {
    Tap("SettingBTN");
    stepper.Step();  // the panel's first frame
  }

  // A name that is not found counts as hidden too, so a false result alone does not prove that the
  // object exists. The switch tests therefore also expect the opposite object to be shown.
  static bool Shown(const std::string& name) {
    engine::GameObject* object = gameplaytest::Find(name);
    return object && object->activeInHierarchy();
  }

  // The music source sits on the ads facade's object, not on the AudioManager, so it is null while
  // there is no facade.
  static engine::AudioSource* Music() {
    return AdsManager::Instance
               ? AdsManager::Instance->gameObject().GetComponent<engine::AudioSource>()
               : nullptr;
  }

  static engine::AudioSource* Sfx() {
    return AudioManager::Manager ? AudioManager::Manager->m_sfxAudioSource.get() : nullptr;
  }

  // Adds up both kinds of vibrate call, so the tests do not depend on which one is used. The total
  // includes earlier taps, which is why callers compare it with a count taken beforehand.
  static size_t Vibrations() {
    const auto& vibrator = engine::AndroidBridge::vibrator();
    return vibrator.CallsOf(engine::VibratorCall::Kind::Vibrate).size() +
           vibrator.CallsOf(engine::VibratorCall::Kind::VibrateEffect).size();
  }

  engine::testing::Stepper stepper{0.05};
};

TEST_F(SettingsInGamePlayTest, FirstStartWritesTheThreeKeysAndShowsEverySwitchOn) {
  Start();
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Haptic")) << "not before the settings first run";
  EXPECT_FALSE(Shown("SettingPanel"));
  OpenSettings();
  ASSERT_TRUE(Shown("SettingPanel"));
  // The key also forms the object names: "Music" gives "MusicOn" and "MusicOff". The fallback of
  // -1 tells a key that was never written from a stored 0.
  for (const char* key : {"Music", "Sfx", "Haptic"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key, -1), 1);
    EXPECT_TRUE(Shown(std::string(key) + "On"));
    EXPECT_FALSE(Shown(std::string(key) + "Off"));
  }
  ASSERT_NE(Music(), nullptr);
  ASSERT_NE(Sfx(), nullptr);
  EXPECT_FALSE(Music()->mute);
  EXPECT_FALSE(Sfx()->mute);
}

// Reading treats 5 as on, but a toggle writes only 0 or 1: Music goes from 5 to 0, and Sfx from 0
// to 1. The 5 is not remembered after that.
TEST_F(SettingsInGamePlayTest, AnyStoredValueButZeroCountsAsOnAndTogglesToZero) {
  engine::PlayerPrefs::SetInt("Music", 5);
  engine::PlayerPrefs::SetInt("Sfx", 0);
  Start();
  OpenSettings();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Music"), 5) << "a present key is left as it is";
  EXPECT_TRUE(Shown("MusicOn"));
  EXPECT_FALSE(Music()->mute);
  EXPECT_TRUE(Shown("SfxOff"));
  EXPECT_TRUE(Sfx()->mute);
  EXPECT_TRUE(AudioManager::Manager->audioSource_ForIdleVehicle->mute) << "the engine is an effect";

  Tap("MusicBTN");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Music"), 0);
  EXPECT_TRUE(Shown("MusicOff"));
  EXPECT_FALSE(Shown("MusicOn"));
  Tap("SfxBTN");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Sfx"), 1);
  EXPECT_FALSE(Sfx()->mute);
  EXPECT_FALSE(AudioManager::Manager->audioSource_ForIdleVehicle->mute);
}

TEST_F(SettingsInGamePlayTest, MusicSwitchedOffStaysMutedAcrossAReloadOfGamePlay) {
  Start();
  OpenSettings();
  Tap("MusicBTN");
  ASSERT_TRUE(Music()->mute);
  // Held across the reload to prove that the very same source survives. Calling Music() again
  // afterwards would also accept a new facade with a new source.
  const engine::Ref<engine::AudioSource> music(Music());

  engine::SceneManager::LoadScene("GamePlay");
  stepper.Step(2);
  ASSERT_TRUE(stepper.StepUntil(gameplaytest::GamePlayReady, 5.0));
  ASSERT_TRUE(music) << "the facade's object lives for the whole run";
  EXPECT_TRUE(music->mute);
  // The panel opened here belongs to the reloaded scene, so it can show the off state only by
  // reading the stored 0. The next tap turns that into 1 and unmutes the source that was kept.
  OpenSettings();
  EXPECT_TRUE(Shown("MusicOff"));
  Tap("MusicBTN");
  EXPECT_FALSE(music->mute);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Music"), 1);
}

TEST_F(SettingsInGamePlayTest, TheClickPlaysBeforeTheSwitchChanges) {
  Start();
  OpenSettings();
  // The click's buzz reads the vibration switch as it was before the tap.
  const size_t before = Vibrations();
  // Trace: vibration is on at the first tap, so it buzzes and then stores 0. At the second tap it
  // is off, so nothing buzzes before 1 is stored, and the count stays at before + 1.
  Tap("HapticBTN");
  EXPECT_EQ(Vibrations(), before + 1) << "switching vibration off still buzzes";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Haptic"), 0);
  Tap("HapticBTN");
  EXPECT_EQ(Vibrations(), before + 1) << "switching it on does not";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Haptic"), 1);

  // Empties the list of one-shots, so the size of 1 below counts the next tap alone.
  Sfx()->Stop();
  Tap("SfxBTN");
  // An ASSERT, because the next line reads entry 0 and must not run on an empty list.
  ASSERT_EQ(Sfx()->oneShots().size(), 1u) << "switching the effects off still clicks";
  EXPECT_EQ(Sfx()->oneShots()[0].clip->name(), "Click");
  EXPECT_TRUE(Sfx()->mute);
}

TEST_F(SettingsInGamePlayTest, TheCloseButtonClicksAndHidesThePanel) {
  Start();
  OpenSettings();
  Sfx()->Stop();
  Tap("SettingCloseBTN");
  EXPECT_FALSE(Shown("SettingPanel"));
  ASSERT_EQ(Sfx()->oneShots().size(), 1u);
  EXPECT_EQ(Sfx()->oneShots()[0].clip->name(), "Close");
}

// A panel built by hand, for the configurations the shipped one does not have.
class SettingsTest : public ::testing::Test {
 protected:
  // Preferences are kept in memory here, so each key starts out missing. The log is cleared
  // because Contains would also find lines left by an earlier test.
  SettingsTest() {
    engine::PlayerPrefs::UseMemory();
    engine::Debug::ClearLines();
  }

  Settings& Panel() {
    auto& panel = engine::GameObject::Create("SettingPanel");
    // Deactivated before the component is added, so Settings does not start yet. Each test assigns
    // its fields first and then activates the object if it needs the startup.
    panel.SetActive(false);
    return panel.AddComponent<Settings>();
  }

  engine::testing::Stepper stepper{0.05};
};

// A switch needs entry 0 for off and entry 1 for on. With a single entry the objects are left
// alone, while the stored key still goes from missing to 1 and then to 0.
TEST_F(SettingsTest, AnObjectArrayWithOneEntryIsWarnedAboutAndSkipped) {
  Settings& settings = Panel();
  auto& lonely = engine::GameObject::Create("MusicOnly");
  settings.MusicObjects = {&lonely};
  settings.gameObject().SetActive(true);
  stepper.Step();
  EXPECT_TRUE(engine::Debug::Contains("Settings: the Music switch needs an off and an on object"));
  EXPECT_TRUE(lonely.activeSelf()) << "left as the scene had it";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), 1) << "the key is still written";
  settings.MusicButton();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Music", -1), 0) << "and toggled";
  EXPECT_TRUE(lonely.activeSelf());
}

TEST_F(SettingsTest, WithoutTheAdsFacadeTheMusicSwitchMutesNothing) {
  Settings& settings = Panel();
  auto& stray = engine::GameObject::Create("EditorMusic");
  auto& source = stray.AddComponent<engine::AudioSource>();
  // No AdsManager is created in this test, so startup overwrites this assignment with null. The
  // local reference still reaches the source, to show that the switch did not mute it.
  settings.musicAudioSource = &source;
  settings.gameObject().SetActive(true);
  stepper.Step();
  EXPECT_TRUE(engine::Debug::Contains("Settings: no ads facade"));
  EXPECT_FALSE(settings.musicAudioSource) << "the editor's source is replaced";
  settings.MusicButton();
  EXPECT_FALSE(source.mute);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Music"), 0);
}

TEST_F(SettingsTest, SetSpritesPaintsEveryImageWithTheStateSprite) {
  Settings& settings = Panel();
  auto& image = engine::GameObject::Create("Switch").AddComponent<engine::Image>();
  // The sprite pair is still empty here, so the call only logs a warning.
  settings.SetSprites({&image}, true);
  EXPECT_TRUE(engine::Debug::Contains("EnableDisable needs an off and an on sprite"));
  settings.EnableDisable = {"off", "on"};
  // The empty second entry must be skipped without disturbing the first. The flag picks the
  // sprite: true takes entry 1, "on", and false takes entry 0, "off".
  settings.SetSprites({&image, {}}, true);
  EXPECT_EQ(image.sprite(), "on");
  settings.SetSprites({&image}, false);
  EXPECT_EQ(image.sprite(), "off");
}

}  // namespace
