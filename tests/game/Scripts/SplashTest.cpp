/*
 * Boots the shipped "Splash" scene with offline services and steps it in simulated time until
 * "GamePlay" takes over. Boot returns the splash component after its first frame has run, so a
 * test that depends on stored preferences, memory size or settings puts them in place before
 * calling it. From there the tests step time, tap buttons or call the component's methods, and
 * read the outcome from its public fields, the logged events, the console lines and the stored
 * preferences. Three parameterised suites share the fixture and vary the device memory, the stored
 * music setting and the moment the accept button is pressed.
 */
#include "game/Scripts/Splash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/QualitySettings.h"
#include "engine/platform/RenderSettings.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/Essentials/Audio System/Scripts/Main/AudioManager.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/PrefsManager.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using gameplaytest::LoggedEvents;
using Mirthwood::Essentials::Audio::AudioManager;
using Mirthwood::Monetization::AdsManager;

int Count(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Content's own "Splash", booted as the app does: the services, then the splash before the
// first frame. A development build keeps the console on, so its lines can be read.
class SplashTest : public ::testing::Test {
 protected:
  // The flag is set after the reset, so nothing the reset does can undo it.
  void SetUp() override {
    gameplaytest::ResetGameState();
    engine::Application::SetDevelopmentBuild(true);
  }

  // The order matters: the content is registered before a scene is loaded by name, and the
  // services exist before the splash, which plays the ads facade's music source in its first
  // frame. The single step at the end runs that frame, so callers get a splash whose start step is
  // already done.
  Splash& Boot() {
    content::RegisterAll();
    gameplaytest::BuildOfflineServices();
    engine::SceneManager::LoadFirstScene("Splash");
    engine::GameObject* object = engine::GameObject::Find("Splash");
    splash = object ? object->GetComponent<Splash>() : nullptr;
    if (!splash) ADD_FAILURE() << "the shipped splash has no Splash";
    stepper.Step();
    return *splash;
  }

  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

  // Game time when "GamePlay" became the active scene, if it did within `limit` seconds.
  std::optional<double> StepUntilGamePlay(double limit) {
    // A false result means the limit ran out. Otherwise the clock is read right after the frame in
    // which the scene had changed, so the time can be late by up to one 0.02 s frame.
    if (!stepper.StepUntil([] { return ActiveScene() == "GamePlay"; }, limit)) return {};
    return engine::Time::State().time;
  }

  // Presses the middle of the object's screen rectangle and then runs three frames so the tap can
  // be handled. A missing object fails the test, but the ASSERT returns only from this helper and
  // the calling test goes on.
  void Tap(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    ASSERT_TRUE(object) << name;
    auto& rect = static_cast<engine::RectTransform&>(object->transform());
    engine::InputSimulator::Tap(0, rect.screenRect().center());
    stepper.Step(3);
  }

  // Fifty frames to the second: StepFor(0.2) is ten frames, and the tolerances in the timing
  // checks below are a few frames wide.
  engine::testing::Stepper stepper{0.02};
  // Set by Boot and owned by the scene. It must not be used once "GamePlay" is active, since the
  // splash object goes with its scene.
  Splash* splash = nullptr;
};

// An empty qualityLevels means that the splash asks for no quality change at all. Otherwise it
// lists the levels requested, in order.
struct MemoryCase {
  const char* name;
  int memoryMB;
  bool fog;
  std::vector<int> qualityLevels;
};

// Googletest finds this by argument-dependent lookup and uses it to name the case in failure
// messages, so it has to stay in the same namespace as the struct. Without it the parameter would
// be printed as raw bytes.
void PrintTo(const MemoryCase& c, std::ostream* os) {
  *os << c.name;
}

// SplashTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SplashMemoryTest : public SplashTest, public ::testing::WithParamInterface<MemoryCase> {};

// The first frame sets the render options by the device's memory and takes multi-touch away.
TEST_P(SplashMemoryTest, TheFirstFrameSetsTheRenderOptionsByMemory) {
  const MemoryCase& c = GetParam();
  engine::SystemInfo::SetSystemMemorySize(c.memoryMB);
  // Switched on first, so that finding it off at the end shows the boot did it.
  engine::Input::SetMultiTouchEnabled(true);
  Splash& started = Boot();
  EXPECT_EQ(started.mem, c.memoryMB);
  EXPECT_EQ(engine::RenderSettings::fog(), c.fog);
  EXPECT_EQ(engine::QualitySettings::RequestedLevels(), c.qualityLevels);
  EXPECT_FALSE(engine::Input::multiTouchEnabled());
}

// The pair 4500 and 4501 pins the comparison: exactly 4500 MB still counts as small, without fog
// or a quality request, and one megabyte more gives fog and level 1.
INSTANTIATE_TEST_SUITE_P(Devices, SplashMemoryTest,
                         ::testing::Values(MemoryCase{"small", 2048, false, {}},
                                           MemoryCase{"at_the_limit", 4500, false, {}},
                                           MemoryCase{"just_above", 4501, true, {1}},
                                           MemoryCase{"large", 8192, true, {1}}),
                         [](const ::testing::TestParamInfo<MemoryCase>& info) {
                           // The returned text becomes part of the test's name, so the case names
                           // must differ from each other and hold only letters, digits and
                           // underscores.
                           return std::string(info.param.name);
                         });

// An empty stored value means the key was never written, which is not the same as a stored 0;
// after is what the preference must hold once the first frame has run.
struct MusicCase {
  const char* name;
  std::optional<int32_t> stored;
  int32_t after;
  bool muted;
};

void PrintTo(const MusicCase& c, std::ostream* os) {
  *os << c.name;
}

class SplashMusicTest : public SplashTest, public ::testing::WithParamInterface<MusicCase> {};

TEST_P(SplashMusicTest, TheMusicSettingIsWrittenWhenAbsentAndMutesTheMusic) {
  const MusicCase& c = GetParam();
  // The key is left out altogether in the "absent" case, so that the default of 1 has to come from
  // the splash.
  if (c.stored) engine::PlayerPrefs::SetInt(AudioManager::MUSIC, *c.stored);
  Splash& started = Boot();
  // The fallback of -1 matches no expected value, so a key that was not written cannot pass for a
  // stored 0 or 1.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(AudioManager::MUSIC, -1), c.after);
  ASSERT_TRUE(started.music);
  EXPECT_EQ(started.music->mute, c.muted);
  EXPECT_TRUE(started.music->isPlaying()) << "muted music plays on, silently";
  EXPECT_TRUE(engine::Debug::Contains("music " + std::to_string(c.after)));
}

// Only a value of exactly 1 sounds: 5 is left as it is in the store, yet mutes the music just as 0
// does.
INSTANTIATE_TEST_SUITE_P(
    Settings, SplashMusicTest,
    ::testing::Values(MusicCase{"absent", std::nullopt, 1, false}, MusicCase{"on", 1, 1, false},
                      MusicCase{"off", 0, 0, true}, MusicCase{"not_one", 5, 5, true}),
    [](const ::testing::TestParamInfo<MusicCase>& info) { return std::string(info.param.name); });

// The splash plays the ads facade's music source, which lives on past the splash; it builds no
// source of its own.
TEST_F(SplashTest, TheMusicIsTheAdsFacadesSource) {
  Splash& started = Boot();
  ASSERT_TRUE(AdsManager::Instance);
  auto* facadeMusic = AdsManager::Instance->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(facadeMusic);
  EXPECT_EQ(started.music.get(), facadeMusic);
  EXPECT_TRUE(facadeMusic->isPlaying());
  EXPECT_FALSE(engine::GameObject::Find("Music")) << "no second music source";
  EXPECT_FALSE(engine::Debug::Contains("Splash: no music source"));
  ASSERT_TRUE(StepUntilGamePlay(12.0));
  stepper.Step();
  ASSERT_TRUE(AdsManager::Instance);
  // The same pointer as before the scene change shows that the source lived on, and was not
  // replaced by a new one that happens to play.
  EXPECT_EQ(AdsManager::Instance->GetComponent<engine::AudioSource>(), facadeMusic);
  EXPECT_TRUE(facadeMusic->isPlaying()) << "the music goes on into the game";
}

// "start_click" in the first frame, the load asked for at 4 s and held back, "GamePlay" shown no
// sooner than 8 s, with its level loading behind it.
TEST_F(SplashTest, GamePlayShowsNoSoonerThanEightSecondsAfterTheStart) {
  Splash& started = Boot();
  std::vector<std::string> played = LoggedEvents();
  // The launch events of the session depend on the services and not on the splash, so they are
  // dropped before the exact comparison.
  std::erase_if(played, [](const std::string& name) {
    return name.starts_with("device_") || name == "first_open_lifetime";
  });
  EXPECT_EQ(played, std::vector<std::string>{"start_click"})
      << "beside the session's launch events";
  EXPECT_EQ(engine::Time::frameCount(), 1);
  ASSERT_TRUE(started.loadingPanel);
  EXPECT_TRUE(started.loadingPanel->activeSelf());

  // Boot has already used one frame, so this stops about 0.1 s short of the request at 4 s, and
  // the next 0.2 s passes it. A further 3 s leads to a little over 7 s, still inside the hold.
  stepper.StepFor(3.9);
  EXPECT_FALSE(started.gamePlayLoad()) << "nothing is asked for before 4 s";
  stepper.StepFor(0.2);
  ASSERT_TRUE(started.gamePlayLoad());
  EXPECT_FALSE(started.gamePlayLoad()->allowSceneActivation());
  stepper.StepFor(3.0);
  EXPECT_FLOAT_EQ(started.gamePlayLoad()->progress(), 0.9f) << "a held-back load stops there";
  EXPECT_EQ(ActiveScene(), "Splash");

  const std::optional<double> shown = StepUntilGamePlay(2.0);
  ASSERT_TRUE(shown);
  // The lower bound is the rule itself; the 0.2 s above it leaves ten frames for the held-back
  // scene to activate.
  EXPECT_GE(*shown, 8.0);
  EXPECT_LT(*shown, 8.2);
  EXPECT_FALSE(engine::GameObject::Find("Splash")) << "the splash ends with its scene";
  EXPECT_EQ(Count(LoggedEvents(), "start_click"), 1);
  EXPECT_TRUE(engine::Debug::Contains("music 1")) << "the setting stays as it was made";
  ASSERT_TRUE(stepper.StepUntil(gameplaytest::GamePlayReady, 3.0));
}

// The load's waits count game time: while it is held at zero (a consent form, say) the splash
// stays, however long the frames go on.
TEST_F(SplashTest, TheLoadStandsStillWhileGameTimeIsHeldAtZero) {
  Splash& started = Boot();
  // Held only after the first frame, so the start step has run and it is the load's waits that are
  // being stopped.
  engine::Time::SetTimeScale(0.0f);
  stepper.StepFor(30.0);
  EXPECT_FALSE(started.gamePlayLoad());
  EXPECT_EQ(ActiveScene(), "Splash");

  engine::Time::SetTimeScale(1.0f);
  const double resumedAt = engine::Time::State().time;
  const std::optional<double> shown = StepUntilGamePlay(10.0);
  ASSERT_TRUE(shown);
  // The frame run by Boot already counted towards the waits, so the span measured from here may
  // come to about 7.98 s; the 0.05 s allows for that.
  EXPECT_GE(*shown - resumedAt, 8.0 - 0.05);
}

struct AcceptCase {
  const char* name;
  double pressedAt;
};

void PrintTo(const AcceptCase& c, std::ostream* os) {
  *os << c.name;
}

class SplashAcceptTest : public SplashTest, public ::testing::WithParamInterface<AcceptCase> {};

// The accept button runs the start step again: it reports the start and stores the consent, but
// begins no second load, so "GamePlay" comes on time and its own level load is not held up.
TEST_P(SplashAcceptTest, TheAcceptButtonBeginsNoSecondLoad) {
  Splash& started = Boot();
  stepper.StepFor(GetParam().pressedAt);
  Tap("AcceptBTN");
  // One from the first frame and one from the button.
  EXPECT_EQ(Count(LoggedEvents(), "start_click"), 2);
  EXPECT_TRUE(Splash::PrivacyAccept());
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefsManager::PRIVACYACCEPT), 1);
  EXPECT_FALSE(engine::GameObject::Find("PrivacyPanel"));
  EXPECT_TRUE(started.loadingPanel->activeSelf());

  const std::optional<double> shown = StepUntilGamePlay(10.0);
  ASSERT_TRUE(shown);
  // If the press started the waits over, the scene would come about 8 s after it, at 9 s or 13 s
  // in the two cases, and miss this bound.
  EXPECT_LT(*shown, 8.2) << "the first load goes on as it was";
  ASSERT_TRUE(stepper.StepUntil(gameplaytest::GamePlayReady, 3.0))
      << "a second held-back load would stall the level's load";
  EXPECT_EQ(ActiveScene(), "GamePlay");
}

// The two moments lie on either side of the request at 4 s, so the button is tried both with no
// load yet and with one being held back.
INSTANTIATE_TEST_SUITE_P(Moments, SplashAcceptTest,
                         ::testing::Values(AcceptCase{"before_the_request", 1.0},
                                           AcceptCase{"after_the_request", 5.0}),
                         [](const ::testing::TestParamInfo<AcceptCase>& info) {
                           return std::string(info.param.name);
                         });

// Needs no scene, as both calls are static and work on the stored preference. The 2 shows that
// being non-zero is not enough.
TEST_F(SplashTest, PrivacyAcceptReadsTrueOnlyForOne) {
  EXPECT_FALSE(Splash::PrivacyAccept());
  engine::PlayerPrefs::SetInt(PrefsManager::PRIVACYACCEPT, 2);
  EXPECT_FALSE(Splash::PrivacyAccept());
  Splash::SetPrivacyAccept(true);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefsManager::PRIVACYACCEPT), 1);
  Splash::SetPrivacyAccept(false);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefsManager::PRIVACYACCEPT), 0);
  EXPECT_FALSE(Splash::PrivacyAccept());
}

// The logo drops in and fades in over 1 s, then sways back and forth for as long as it shows.
TEST_F(SplashTest, TheLogoSequencesEndWhereTheyShould) {
  Splash& started = Boot();
  ASSERT_TRUE(started.logoTransform && started.logoCanvasGroup);
  engine::RectTransform& logo = *started.logoTransform;
  stepper.StepFor(0.2);
  EXPECT_TRUE(started.logoCanvasGroup->alpha() > 0.0f) << "the scene starts the logo itself";
  // Starting the drop again puts the logo at its start pose within the call itself, before another
  // frame runs, which is what the next two checks read.
  started.AnimateLogoIn();
  EXPECT_FLOAT_EQ(logo.anchoredPosition().y, 800.0f);
  EXPECT_FLOAT_EQ(started.logoCanvasGroup->alpha(), 0.0f);
  // The sequence moves from the next frame on.
  stepper.StepFor(1.02);
  // The 1.02 s stepped is the 1 s drop plus the one frame before it starts to move.
  EXPECT_NEAR(logo.anchoredPosition().y, 244.0f, 0.01f);
  EXPECT_FLOAT_EQ(logo.anchoredPosition().x, 0.0f);
  EXPECT_NEAR(started.logoCanvasGroup->alpha(), 1.0f, 1e-4f);
  ASSERT_TRUE(started.loopSequence.valid()) << "the sway follows the drop";

  // DeltaAngle takes the shortest way round the circle, so an angle read back as 355 degrees still
  // matches the expected -5.
  const auto expectPose = [&logo](float scale, float angle, const char* when) {
    EXPECT_NEAR(logo.localScale().x, scale, 0.01f) << when;
    EXPECT_NEAR(engine::Mathf::DeltaAngle(logo.localEulerAngles().z, angle), 0.0f, 0.3f) << when;
  };
  // One sway cycle is four legs of 1 s, out through scale 1.1 to 0.95 and back the same way, so
  // each whole second lands on a turning point.
  stepper.StepFor(1.0);
  expectPose(1.1f, 5.0f, "first half");
  stepper.StepFor(1.0);
  expectPose(0.95f, -5.0f, "second half");
  stepper.StepFor(1.0);
  expectPose(1.1f, 5.0f, "on the way back");
  stepper.StepFor(1.0);
  expectPose(1.0f, 0.0f, "back at the start");
  EXPECT_TRUE(started.loopSequence.IsActive()) << "the sway never ends";
}

TEST_F(SplashTest, TheProgressLabelFollowsTheBar) {
  Splash& started = Boot();
  ASSERT_TRUE(started.textRectTransform && started.fillBarRectTransform);
  const float y = started.textRectTransform->anchoredPosition().y;
  started.UpdateTextPosition(0.25f);
  const float width = started.fillBarRectTransform->rect().width;
  const float barX = started.fillBarRectTransform->anchoredPosition().x;
  // The label sits 10 units past the filled part of the bar. For a bar 400 wide at x 0, a progress
  // of 0.25 gives 400 * 0.25 + 0 + 10 = 110.
  EXPECT_FLOAT_EQ(started.textRectTransform->anchoredPosition().x, width * 0.25f + barX + 10.0f);
  EXPECT_FLOAT_EQ(started.textRectTransform->anchoredPosition().y, y);
  stepper.StepFor(4.0);
  // Half of the 8 s has passed, so the splash's own updates have replaced the 0.25 set by hand.
  // The tolerance of 2% of the width equals 0.16 s of filling, or eight frames.
  EXPECT_NEAR(started.textRectTransform->anchoredPosition().x, width * 0.5f + barX + 10.0f,
              width * 0.02f)
      << "the bar fills over the splash's 8 s and the label rides on it";
}

// Both privacy links open the address the settings give.
TEST_F(SplashTest, ThePrivacyLinksOpenThePrivacyAddress) {
  // Loaded before the boot, so the address is in place whenever the splash reads it.
  engine::Settings::LoadFromText(R"({"privacyUrl": "https://example.org/p"})", "test");
  Splash& started = Boot();
  Tap("PrivacyPolicyBTN");
  started.Privacy();
  const auto opened = engine::Application::OpenedURLs();
  // An ASSERT, because the two lines after it index the list.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].url, "https://example.org/p");
  EXPECT_EQ(opened[1].url, "https://example.org/p");
  EXPECT_TRUE(engine::GameObject::Find("PrivacyPanel")) << "the link leaves the panel up";
}

}  // namespace
