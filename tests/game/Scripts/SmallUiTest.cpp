#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSimulator.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/AdMob/AdManager.h"
#include "game/Cross_btn.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/BlinkingDots.h"
#include "game/Scripts/ConeUIAnimation.h"
#include "game/Scripts/GameAction.h"
#include "game/Scripts/PanelAnimation.h"
#include "game/Scripts/PrefsManager.h"
#include "packages/tween/TweenComponent.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using gameplaytest::LoggedEvents;

int Count(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

class SmallUiTest : public ::testing::Test {
 protected:
  void SetUp() override { gameplaytest::ResetGameState(); }

  // Three dots under an object that carries the dot component T, hidden until Show.
  template <class T>
  T& MakeDots() {
    auto& panel = engine::GameObject::CreateWith<engine::RectTransform>("Dots");
    panel.SetActive(false);
    auto& dots = panel.AddComponent<T>();
    std::vector<engine::RectTransform*> cones;
    for (int i = 0; i < 3; ++i) {
      auto& cone = engine::GameObject::CreateWith<engine::RectTransform>(
          "Cone" + std::to_string(i + 1), &panel.transform());
      cones.push_back(static_cast<engine::RectTransform*>(&cone.transform()));
    }
    dots.cone1 = cones[0];
    dots.cone2 = cones[1];
    dots.cone3 = cones[2];
    return dots;
  }

  static float ScaleOf(const engine::Ref<engine::RectTransform>& cone) {
    return cone ? cone->localScale().x : -1.0f;
  }

  engine::testing::Stepper stepper{0.02};
};

// The dots pop one after the other and shrink together; one pass lasts 3.2 s with the
// defaults, and the loop goes on while game time is held at zero.
TEST_F(SmallUiTest, BlinkingDotsLoopOnRealTime) {
  BlinkingDots& dots = MakeDots<BlinkingDots>();
  engine::Time::SetTimeScale(0.0f);
  dots.gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(ScaleOf(dots.cone1), 0.0f);
  ASSERT_TRUE(dots.sequence.valid());
  stepper.StepFor(0.42);
  EXPECT_NEAR(ScaleOf(dots.cone1), 1.0f, 0.02f);
  EXPECT_FLOAT_EQ(ScaleOf(dots.cone3), 0.0f);
  stepper.StepFor(1.2);  // 1.62: all three are up
  EXPECT_NEAR(ScaleOf(dots.cone2), 1.0f, 0.02f);
  EXPECT_NEAR(ScaleOf(dots.cone3), 1.0f, 0.05f);
  stepper.StepFor(0.6);  // 2.22: shrunk away, waiting
  EXPECT_NEAR(ScaleOf(dots.cone1), 0.0f, 0.01f);
  EXPECT_NEAR(ScaleOf(dots.cone3), 0.0f, 0.01f);
  stepper.StepFor(1.4);  // 3.62: the next pass's first dot is up again
  EXPECT_NEAR(ScaleOf(dots.cone1), 1.0f, 0.02f);
}

// Hidden, the loop is killed where it stands; shown again, it starts from nothing.
TEST_F(SmallUiTest, BlinkingDotsStartAgainFromZeroWhenShownAgain) {
  BlinkingDots& dots = MakeDots<BlinkingDots>();
  dots.gameObject().SetActive(true);
  stepper.StepFor(1.0);
  dots.gameObject().SetActive(false);
  EXPECT_FALSE(dots.sequence.valid());
  const float left = ScaleOf(dots.cone1);
  EXPECT_GT(left, 0.5f);
  stepper.StepFor(1.0);
  EXPECT_FLOAT_EQ(ScaleOf(dots.cone1), left) << "nothing moves while hidden";

  dots.gameObject().SetActive(true);
  EXPECT_FLOAT_EQ(ScaleOf(dots.cone1), 0.0f);
  EXPECT_FLOAT_EQ(ScaleOf(dots.cone2), 0.0f);
  stepper.StepFor(0.04);
  EXPECT_GT(ScaleOf(dots.cone1), 0.0f);
  EXPECT_LT(ScaleOf(dots.cone1), 0.9f) << "popping in from zero, not going on from before";
}

TEST_F(SmallUiTest, DotsWithADotMissingWarnAndLoopNothing) {
  BlinkingDots& dots = MakeDots<BlinkingDots>();
  dots.cone2 = nullptr;
  dots.gameObject().SetActive(true);
  EXPECT_FALSE(dots.sequence.valid());
  EXPECT_TRUE(engine::Debug::Contains("a dot is missing"));
  stepper.StepFor(1.0);
}

// Outside "GamePlay" the loading dots only report the screen, once per scene however often
// they are shown.
TEST_F(SmallUiTest, ConesElsewhereLogTheLoadingScreenOnce) {
  content::RegisterAll();
  gameplaytest::BuildOfflineServices();
  ConeUIAnimation& cones = MakeDots<ConeUIAnimation>();
  cones.gameObject().SetActive(true);
  stepper.Step();
  cones.gameObject().SetActive(false);
  stepper.Step();
  cones.gameObject().SetActive(true);
  stepper.StepFor(5.0);
  EXPECT_EQ(Count(LoggedEvents(), "loading_screen"), 1);
  EXPECT_NEAR(ScaleOf(cones.cone1), 1.0f, 0.3f) << "the dots loop on";
  EXPECT_TRUE(cones.sequence.valid());
}

// The shipped menu: the challenge button shows the loading panel, which reloads "GamePlay"
// 3 s of game time later, once; the reloaded scene plays the challenge mode.
TEST_F(SmallUiTest, TheLoadingPanelReloadsGamePlayOnceInTheChosenMode) {
  engine::PlayerPrefs::SetInt(PrefsManager::UNLOCKCHALLENGE_MODE, 1);
  GameManager* first = gameplaytest::StartGamePlay(stepper);
  ASSERT_TRUE(first);
  int loads = 0;
  const auto counter = engine::SceneManager::sceneLoaded().AddListener(
      [&loads](engine::Scene scene, engine::LoadSceneMode) {
        if (scene.name() == "GamePlay") ++loads;
      });
  auto& challenge =
      static_cast<engine::RectTransform&>(gameplaytest::Find("ChallengeBTN")->transform());
  engine::InputSimulator::Tap(0, challenge.screenRect().center());
  stepper.Step(2);
  engine::GameObject* panel = gameplaytest::Find("LoadingPanel");
  ASSERT_TRUE(panel) << "the panel shows";
  ASSERT_TRUE(panel->GetComponent<ConeUIAnimation>());
  const double shownAt = engine::Time::State().time;

  // Hidden and shown again on the way, it still reloads once, 3 s after it first showed.
  stepper.StepFor(1.0);
  panel->SetActive(false);
  stepper.Step();
  panel->SetActive(true);
  stepper.StepUntil([&loads] { return loads > 0; }, 5.0);
  EXPECT_EQ(loads, 1);
  EXPECT_NEAR(engine::Time::State().time - shownAt, 3.0, 0.05);
  stepper.StepFor(5.0);
  EXPECT_EQ(loads, 1);
  ASSERT_TRUE(gameplaytest::CurrentGameManager());
  EXPECT_NE(gameplaytest::CurrentGameManager(), first);
  EXPECT_EQ(SaveStaticData::storeSceneName, "timer_lvl1");
  EXPECT_FALSE(gameplaytest::Find("LoadingPanel")) << "the new scene's panel starts hidden";
  engine::SceneManager::sceneLoaded().RemoveListener(counter);
}

TEST_F(SmallUiTest, TheReloadWaitsOnGameTime) {
  ASSERT_TRUE(gameplaytest::StartGamePlay(stepper));
  GameManager* first = gameplaytest::CurrentGameManager();
  engine::Transform* canvas = &gameplaytest::Find("Canvas")->transform();
  engine::Transform* panel = canvas->Find("LoadingPanel");
  ASSERT_TRUE(panel);
  engine::Time::SetTimeScale(0.0f);
  panel->gameObject().SetActive(true);
  stepper.StepFor(10.0);
  EXPECT_EQ(gameplaytest::CurrentGameManager(), first);
  engine::Time::SetTimeScale(1.0f);
  stepper.StepFor(3.2);
  EXPECT_NE(gameplaytest::CurrentGameManager(), first);
}

// The shipped end panels fade in from nothing at every showing.
TEST_F(SmallUiTest, TheEndPanelsReplayTheirTweenAtEveryShowing) {
  ASSERT_TRUE(gameplaytest::StartGamePlay(stepper));
  engine::Transform* found = gameplaytest::Find("Canvas")->transform().Find("WinPanel");
  ASSERT_TRUE(found);
  engine::GameObject& panel = found->gameObject();
  ASSERT_TRUE(panel.GetComponent<PanelAnimation>());
  auto* image = panel.GetComponent<engine::Image>();
  ASSERT_TRUE(image);
  Refrence::Instance->GameAction->Win();
  EXPECT_FLOAT_EQ(image->color().a, 0.0f);
  stepper.StepFor(0.4);
  EXPECT_FLOAT_EQ(image->color().a, 1.0f);
  panel.SetActive(false);
  engine::Time::SetTimeScale(0.0f);
  panel.SetActive(true);
  EXPECT_FLOAT_EQ(image->color().a, 0.0f) << "from the start again";
  stepper.StepFor(0.15);
  EXPECT_GT(image->color().a, 0.0f) << "on real time";
  EXPECT_LT(image->color().a, 1.0f);
}

TEST_F(SmallUiTest, APanelWithoutATweenWarns) {
  auto& panel = engine::GameObject::Create("Bare");
  panel.AddComponent<PanelAnimation>();
  EXPECT_TRUE(engine::Debug::Contains("no tween on this panel"));
}

// The reward box's close button on the shipped scene is a delayed one.
TEST_F(SmallUiTest, TheRewardBoxCloseButtonWaitsBeforeItCanBePressed) {
  ASSERT_TRUE(gameplaytest::StartGamePlay(stepper));
  engine::Transform* skip = gameplaytest::Find("Canvas")->transform().Find("CongratsPanel/SkipBTN");
  ASSERT_TRUE(skip);
  EXPECT_TRUE(skip->gameObject().GetComponent<Cross_btn>());
}

// The dots of a shipped panel: a BlinkingDots whose three dots are the panel's own children.
void ExpectThreeChildDots(engine::GameObject& panel) {
  auto* dots = panel.GetComponent<BlinkingDots>();
  ASSERT_TRUE(dots) << panel.name();
  for (const auto& cone : {dots->cone1, dots->cone2, dots->cone3}) {
    ASSERT_TRUE(cone);
    EXPECT_EQ(cone->parent(), &panel.transform());
  }
  EXPECT_NE(dots->cone1.get(), dots->cone2.get());
  EXPECT_NE(dots->cone2.get(), dots->cone3.get());
}

// The ads facade's overlay carries the dots; they run while an ad is coming, with game time
// held at zero, and stop when the overlay goes.
TEST_F(SmallUiTest, TheAdOverlayDotsRunWhileItIsUp) {
  gameplaytest::BuildOfflineServices();
  ASSERT_TRUE(Mirthwood::Monetization::AdsManager::Instance);
  engine::Ref<engine::GameObject> overlay =
      Mirthwood::Monetization::AdsManager::Instance->adLoading;
  ASSERT_TRUE(overlay);
  EXPECT_EQ(overlay->name(), "AdLoading");
  ExpectThreeChildDots(*overlay);
  auto* dots = overlay->GetComponent<BlinkingDots>();
  EXPECT_FALSE(dots->sequence.valid()) << "hidden at start";
  engine::Time::SetTimeScale(0.0f);
  Mirthwood::Monetization::AdsManager::Instance->AdloadingEnable();
  ASSERT_TRUE(dots->sequence.valid());
  stepper.StepFor(0.42);
  EXPECT_NEAR(ScaleOf(dots->cone1), 1.0f, 0.02f);
  Mirthwood::Monetization::AdsManager::Instance->AdloadingDisable();
  EXPECT_FALSE(dots->sequence.valid());
  engine::Time::SetTimeScale(1.0f);
}

// The toolkit's wait panel on the shipped scene carries the dots, started when the ad manager
// asks for the wait and stopped when it ends.
TEST_F(SmallUiTest, TheAdWaitPanelDotsRunWhileItIsUp) {
  ASSERT_TRUE(gameplaytest::StartGamePlay(stepper));
  ASSERT_TRUE(CorvaneAssets::AdMob::AdManager::Main);
  CorvaneAssets::AdMob::AdManager::Main->_onInstantAdLoading.Invoke();
  engine::GameObject* wait = gameplaytest::Find("Wait");
  ASSERT_TRUE(wait) << "shown";
  ExpectThreeChildDots(*wait);
  auto* dots = wait->GetComponent<BlinkingDots>();
  ASSERT_TRUE(dots->sequence.valid());
  stepper.StepFor(0.42);
  EXPECT_NEAR(ScaleOf(dots->cone1), 1.0f, 0.02f);
  CorvaneAssets::AdMob::AdManager::Main->_onInstantAdFinished.Invoke();
  EXPECT_FALSE(dots->sequence.valid());
}

// The toolkit's no-internet panel cannot be closed during its first 3 s of game time; after
// that a tap on its close button hides it.
TEST_F(SmallUiTest, TheAdNoInternetCloseButtonWaitsBeforeItCanBePressed) {
  ASSERT_TRUE(gameplaytest::StartGamePlay(stepper));
  ASSERT_TRUE(CorvaneAssets::AdMob::AdManager::Main);
  CorvaneAssets::AdMob::AdManager::Main->_onAdNotAvailable.Invoke();
  engine::GameObject* panel = gameplaytest::Find("NoInternet");
  ASSERT_TRUE(panel) << "offline: the no-internet panel shows";
  engine::Transform* close = panel->transform().Find("NoInternetCloseBTN");
  ASSERT_TRUE(close);
  ASSERT_TRUE(close->gameObject().GetComponent<Cross_btn>());
  auto* button = close->gameObject().GetComponent<engine::Button>();
  auto* image = close->gameObject().GetComponent<engine::Image>();
  ASSERT_TRUE(button && image);
  const engine::Vector2 at = static_cast<engine::RectTransform&>(*close).screenRect().center();
  stepper.StepFor(2.9);
  EXPECT_FALSE(button->interactable());
  EXPECT_FALSE(image->enabled());
  engine::InputSimulator::Tap(0, at);
  stepper.Step(3);
  EXPECT_TRUE(panel->activeSelf()) << "too soon to close";
  stepper.StepFor(0.2);
  EXPECT_TRUE(button->interactable());
  EXPECT_TRUE(image->enabled());
  engine::InputSimulator::Tap(0, at);
  stepper.Step(3);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
