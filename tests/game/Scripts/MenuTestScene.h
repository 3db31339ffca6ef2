/*
 * Builds a working menu scene in code and gives tests a fixture to load it and observe the
 * results. Services come up first and survive scene loads; the gameplay scene is registered as a
 * builder and made anew at each load, which also points the fixture's references at the new
 * objects. Tests then act on those references, step time, and read sounds, analytics events and
 * active flags. The level manager is present but disabled, so its flow does not interfere.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ConnectionDetector/ConnectionDetector.h"
#include "game/Essentials/Audio System/Scripts/Main/AUDIO.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Firebase/FirebaseManager.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/GameAction.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/Session.h"
#include "game/Scripts/Shop.h"
#include "game/Scripts/Tutorial.h"
#include "game/Scripts/UIManager.h"
#include "packages/tween/TweenComponent.h"
#include "sdk/analytics/AnalyticsBackend.h"

namespace menu_test {

using CorvaneAssets::Firebase::FirebaseManager;
using engine::GameObject;
using Mirthwood::Essentials::Audio::AUDIO;
using Mirthwood::Essentials::Audio::AudioManager;

// Sizes both the dashboard's models and the shop's entries, so an index in one list has its
// partner in the other.
inline constexpr int kSteeringCount = 4;
inline constexpr int kLeftCount = 3;
// Remote defaults are given as text and read back as a number: BuildServices waits until GetLong
// returns 5, so a change here needs the same change there.
inline constexpr const char* kUnlockThreshold = "5";

// The gameplay scene's menu, HUD, shop and cockpit as the scene builder wires them, with the
// persistent services (analytics, audio, session, ads, connectivity) beside them. The level
// flow itself stays off: only its stored counters are read.
class MenuTest : public ::testing::Test {
 protected:
  // Preferences move to memory before any service exists, so no service starts from stored values.
  // The fixed seed makes random picks repeat from run to run. Registering only stores the builder;
  // ui, shop and dashBoard stay null until a test loads the scene.
  void SetUp() override {
    engine::PlayerPrefs::UseMemory();
    engine::Random::InitState(11);
    SaveStaticData::isTimeTrials = false;
    BuildServices();
    engine::SceneManager::Register("GamePlay", [this](engine::Scene) { BuildGamePlay(); });
  }

  // The flag is static and outlives the fixture, so a test that turned challenge mode on must not
  // pass it to the next.
  void TearDown() override { SaveStaticData::isTimeTrials = false; }

  // Loads "GamePlay" as Next and the reward claims do, and runs its first frame.
  void LoadGamePlay() {
    engine::SceneManager::LoadScene("GamePlay");
    stepper.Step(2);
  }

  // Analytics events the SDK received since the last call.
  std::vector<std::string> NewEvents() {
    // The backend's list is cumulative, so the part already handed out is skipped: with 3 seen and
    // 5 in the list, the last 2 come back. The list must not shrink between calls, or the start
    // would lie past its end.
    auto all = sdk::analytics::AnalyticsBackend::EventNames();
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(seenEvents_),
                                   all.end());
    seenEvents_ = all.size();
    return fresh;
  }

  // Clip names of every one-shot played so far (the clips outlast the tests).
  std::vector<std::string> Sounds() const {
    // Gives an empty list before the services exist. Unlike NewEvents it returns the whole history
    // each time, so a test looking for a new sound must compare with what was there before.
    std::vector<std::string> names;
    if (!sfx) return names;
    for (const auto& shot : sfx->oneShots()) names.push_back(shot.clip->name());
    return names;
  }

  // A null reference counts as inactive, so an EXPECT_FALSE on it also passes for an object that
  // was never made.
  static bool Active(const engine::Ref<GameObject>& object) {
    return object && object->activeSelf();
  }

  engine::testing::Stepper stepper{0.02};
  // These three are set by BuildGamePlay and replaced on each load, so a raw pointer taken from
  // them must not be kept across one.
  engine::Ref<UIManager> ui;
  engine::Ref<Shop> shop;
  engine::Ref<DashBoard> dashBoard;
  engine::Ref<engine::AudioSource> sfx;
  // Both counters run over the whole test and are not reset by a reload: builds tells how often
  // the scene was made, unlockEvents how often the unlock event fired in any of those scenes.
  int builds = 0;
  int unlockEvents = 0;

 private:
  // The object is created with a RectTransform as its transform, which the static_casts in
  // BuildGamePlay depend on. Object makes a plain transform and must not be used for those fields.
  static GameObject& Ui(const std::string& name, bool active = true) {
    auto& object = GameObject::CreateWith<engine::RectTransform>(name);
    object.SetActive(active);
    return object;
  }

  static engine::Ref<GameObject> Object(const std::string& name, bool active = true) {
    auto& object = GameObject::Create(name);
    object.SetActive(active);
    return &object;
  }

  // Must return void, because ASSERT_TRUE leaves by a plain return. That leaves this function
  // alone: after a failed wait SetUp still goes on to register the scene.
  void BuildServices() {
    auto& services = GameObject::Create("Services");
    // The object stays inactive while components are added and filled, so the defaults, the audio
    // source and the clips are in place when it is switched on.
    services.SetActive(false);
    auto& firebase = services.AddComponent<FirebaseManager>();
    firebase._defaultValues = {
        {"UnlockChallengeMode", kUnlockThreshold, FirebaseManager::DefaultValue::ValueType::Long}};
    auto& audio = services.AddComponent<AudioManager>();
    auto& source = services.AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    audio.m_sfxAudioSource = &source;
    for (const auto& name :
         {AUDIO::WIN, AUDIO::FILLUP_1, AUDIO::FILLUP_2, AUDIO::FILLUP_3, AUDIO::BOXOPEN})
      audio.audio_Clips.push_back({name, false, 0, engine::AudioClip::Create(name, 1000.0f)});
    sfx = &source;
    services.AddComponent<Session>();
    services.AddComponent<Mirthwood::Monetization::AdsManager>();
    // No network on the test phone: the detector never probes and the twins read "_of".
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    services.AddComponent<CorvaneAssets::Networking::ConnectionDetector>();
    services.SetActive(true);
    // Without this the services would go away with the old scene when GamePlay is loaded.
    engine::DontDestroyOnLoad(&services);
    // Initialization takes some frames, so time is stepped for up to five seconds. Testing the
    // fetched value as well as the flag makes sure the threshold is readable before a test asks
    // for it.
    ASSERT_TRUE(stepper.StepUntil(
        [] {
          return FirebaseManager::Main && FirebaseManager::Main->Initialized() &&
                 FirebaseManager::Main->GetLong("UnlockChallengeMode") == 5;
        },
        5.0));
    // Drops the events logged during startup, so a test's first call returns only its own.
    NewEvents();
  }

  void BuildGamePlay() {
    ++builds;
    auto& root = GameObject::Create("GamePlay");
    auto& refrence = root.AddComponent<Refrence>();
    auto& gameManager = root.AddComponent<::GameManager>();
    // Disabled rather than left out, because the locator still has to hand out a manager.
    gameManager.SetEnabled(false);
    auto& gameAction = root.AddComponent<GameAction>();
    gameAction.UnlockChallengeMode.AddListener([this] { ++unlockEvents; });

    auto& tutorial = GameObject::Create("Tutorial").AddComponent<Tutorial>();
    tutorial.tutorial = Object("TutorialOverlay");

    auto& dash = GameObject::Create("DashBoard").AddComponent<DashBoard>();
    // The models start hidden, so one found active later was switched on by the code under test.
    for (int i = 0; i < kSteeringCount; ++i)
      dash.steerings.push_back(Object("Steering3d" + std::to_string(i), false));
    for (int i = 0; i < kLeftCount; ++i)
      dash.leftBoardItems.push_back(Object("Left3d" + std::to_string(i), false));
    dashBoard = &dash;

    auto& shopComponent = GameObject::Create("Shop").AddComponent<Shop>();
    // Steering 0 is the one free item; the other steerings and all left items have to be obtained.
    for (int i = 0; i < kSteeringCount; ++i)
      shopComponent.steeringItems.push_back(Item("steering", i, i == 0));
    for (int i = 0; i < kLeftCount; ++i)
      shopComponent.leftItems.push_back(Item("leftItem", i, false));
    auto& steeringPicture = Ui("SteeringPicture");
    steeringPicture.AddComponent<engine::Image>();
    shopComponent.steeringSprite_OnPanel = &steeringPicture;
    auto& dashPicture = Ui("DashPicture");
    dashPicture.AddComponent<engine::Image>();
    shopComponent.dashItemSprite_OnPanel = &dashPicture;
    shop = &shopComponent;

    auto& menu = GameObject::Create("UI").AddComponent<UIManager>();
    for (int i = 0; i < 2; ++i)
      menu.totalCash.push_back(&Ui("Cash" + std::to_string(i)).AddComponent<engine::Text>());
    menu.menuBTN = static_cast<engine::RectTransform*>(&Ui("MenuButton").transform());
    menu.gamesPanel = static_cast<engine::RectTransform*>(&Ui("GamesPanel").transform());
    menu.menuPanel = static_cast<engine::RectTransform*>(&Ui("MenuPanel").transform());
    menu.congratsPanel = Object("Congrats", false);
    auto& bar = Ui("FillBar").AddComponent<engine::Image>();
    bar.SetFillAmount(0.0f);
    menu.fillBarBox = &bar;
    auto& percent = Ui("Percent").AddComponent<engine::Text>();
    percent.SetText("0%");
    menu.percentageBoxText = &percent;
    // Order matters: place 0 is the steering offer and place 1 the dash offer.
    menu.randomPanel = {Object("SteeringOffer", false), Object("DashOffer", false)};
    menu.gamePlayCashParrent = Object("GamePlayCash");
    menu.menuMain = Object("MenuMain");
    menu.hideGameObject = {Object("WinPanelButtons")};
    // The main mode's mark comes first and is the visible one, matching the mode flag that SetUp
    // clears.
    menu.selectedModeIMG = {Object("MainModeMark"), Object("ChallengeModeMark", false)};
    auto lock = Object("Lock");
    // The tween sits on a child of the lock, so hiding the lock hides it too. With autoPlay off it
    // does not start by itself.
    auto& lockTween =
        GameObject::Create("LockShine", &lock->transform()).AddComponent<tween::TweenComponent>();
    lockTween.autoPlay = false;
    lockTween.kind = tween::TweenComponent::Kind::Scale;
    lockTween.to = {1.2f, 1.2f, 1.2f};
    menu.lockModeIMG = lock;
    auto& burst = GameObject::Create("UnlockBurst").AddComponent<engine::ParticleSystem>();
    burst.playOnAwake = false;
    menu.unLockParticle = &burst;
    auto& unlockButton = Ui("ChallengeButton").AddComponent<engine::Button>();
    unlockButton.SetEnabled(false);
    menu.deActiveMenuBTN = &unlockButton;
    menu.uiCamera = Object("UiCamera");
    menu.cashPanel = Object("CashPanel", false);
    menu.freeRewardBTN = Object("FreeReward", false);
    menu.rewardedAdSteeringBTN = Object("RewardedSteering", false);
    ui = &menu;

    // Wired last, once the parts exist. The level manager holds its own reference to the UI, so
    // that one is set beside the locator's.
    refrence.GameManager = &gameManager;
    refrence.UIManager = &menu;
    refrence.GameAction = &gameAction;
    gameManager.UIManager = &menu;
  }

  // Builds one locked-looking entry: the lock is visible, the selected and tick marks are hidden,
  // whatever the free flag says. Item("steering", 2, false) gets the sprite name steering_sprite_2
  // and the objects steeringLock2, steeringSelected2 and steeringTick2, so kind and id together
  // must be unique for lookups by name.
  static UnLockItems Item(const std::string& kind, int id, bool free) {
    UnLockItems item;
    item.itemName = kind;
    item.ID = id;
    item.isFree = free;
    item.cash = 500;
    item.itemSprite = kind + "_sprite_" + std::to_string(id);
    item.lockIMG = Object(kind + "Lock" + std::to_string(id));
    item.selectedIMG = Object(kind + "Selected" + std::to_string(id), false);
    item.tickIMG = Object(kind + "Tick" + std::to_string(id), false);
    return item;
  }

  std::size_t seenEvents_ = 0;
};

}  // namespace menu_test
