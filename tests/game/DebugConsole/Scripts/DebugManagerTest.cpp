/*
 * Checks when the debug console and logging are switched on: at the start by the manager's policy
 * and the build type, or later by a finger held on a touch area for three seconds. Most tests
 * build a small manager with Make and then use Hold and Lift, which work finger 0 and step the
 * clock. The last test uses the shipped scenes instead, to see that the switch survives scene
 * loads and can be reached over the game.
 */
#include "game/DebugConsole/Scripts/DebugManager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/DebugConsole/Scripts/DebugHandler.h"
#include "packages/logconsole/LogConsole.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using CorvaneAssets::DebugController::DebugHandler;
using CorvaneAssets::DebugController::DebugManager;
using Policy = DebugManager::Behaviour;

// Holds a function that builds the console, so no console exists until the manager makes one from
// the template.
engine::Template ConsoleTemplate() {
  return engine::Template("Console", []() -> engine::GameObject& {
    auto& console = engine::GameObject::Create("Console");
    console.AddComponent<logconsole::LogConsole>();
    return console;
  });
}

// Searches from the manager's object downwards, which is where the manager puts the console it
// opens.
int Consoles(const engine::GameObject& root) {
  return static_cast<int>(root.GetComponentsInChildren<logconsole::LogConsole>(true).size());
}

class DebugManagerTest : public ::testing::Test {
 protected:
  // A manager as the editor sets it up, with its touch area under it.
  DebugManager& Make(Policy policy, bool withConsole = true) {
    auto& root = engine::GameObject::CreateWith<engine::RectTransform>("Debug");
    // Kept inactive while the fields are filled in: the manager decides by its policy when it
    // starts, so the policy, hold time and console must be in place before the object is switched
    // on.
    root.SetActive(false);
    root.AddComponent<engine::Canvas>();
    auto& manager = root.AddComponent<DebugManager>();
    manager.HoldDuration = 3.0f;
    manager._behaviour = policy;
    if (withConsole) manager._debugConsole = ConsoleTemplate();
    auto& area = engine::GameObject::CreateWith<engine::RectTransform>("Area", &root.transform());
    auto& rect = static_cast<engine::RectTransform&>(area.transform());
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({200.0f, 200.0f});
    area.AddComponent<engine::Image>();
    area.AddComponent<DebugHandler>();
    root.SetActive(true);
    stepper.Step();
    return manager;
  }

  // The name must belong to an existing object with a RectTransform, since the result of Find is
  // dereferenced and cast without a check.
  static engine::Vector2 AreaCentre(const std::string& name) {
    auto& rect = static_cast<engine::RectTransform&>(engine::GameObject::Find(name)->transform());
    return rect.screenRect().center();
  }

  // Leaves the finger down on return, so a StepFor after it prolongs the same hold. Call Lift to
  // end it.
  void Hold(const std::string& area, double seconds) {
    engine::InputSimulator::Press(0, AreaCentre(area));
    stepper.StepFor(seconds);
  }
  void Lift() {
    engine::InputSimulator::Release(0);
    // The release takes effect in a stepped frame; without this step the next press could follow
    // before the manager has seen the finger go.
    stepper.Step();
  }

  engine::testing::Stepper stepper{0.02};
};

// The policy and the build type go in; the logging and debugging flags are the state expected
// right after the start.
struct PolicyCase {
  const char* name;
  Policy policy;
  bool developmentBuild;
  bool logging;
  bool debugging;
};

void PrintTo(const PolicyCase& c, std::ostream* os) {
  *os << c.name;
}

class DebugPolicyTest : public DebugManagerTest,
                        public ::testing::WithParamInterface<PolicyCase> {};

TEST_P(DebugPolicyTest, EachPolicyDecidesAtTheStart) {
  const PolicyCase& c = GetParam();
  // Must come before Make, because the manager reads the build type as it starts.
  engine::Application::SetDevelopmentBuild(c.developmentBuild);
  DebugManager& manager = Make(c.policy);
  EXPECT_EQ(engine::Debug::LogEnabled(), c.logging);
  EXPECT_EQ(manager.IsDebugging, c.debugging);
  EXPECT_EQ(Consoles(manager.gameObject()), c.debugging ? 1 : 0);
}

// Development and Release overrule the build type, while Normal follows it. A value outside the
// enum leaves logging on but opens no console.
INSTANTIATE_TEST_SUITE_P(
    Policies, DebugPolicyTest,
    ::testing::Values(PolicyCase{"development", Policy::Development, false, true, true},
                      PolicyCase{"release_in_a_development_build", Policy::Release, true, false,
                                 false},
                      PolicyCase{"normal_in_a_development_build", Policy::Normal, true, true, true},
                      PolicyCase{"normal_in_a_release_build", Policy::Normal, false, false, false},
                      PolicyCase{"unknown", static_cast<Policy>(7), false, true, false}),
    [](const ::testing::TestParamInfo<PolicyCase>& info) { return std::string(info.param.name); });

// Nothing reaches the console until the hold has lasted its time, counted on real time even
// with game time at zero; then the lines come and the console opens.
TEST_F(DebugManagerTest, AHoldOnRealTimeSwitchesTheConsoleOn) {
  DebugManager& manager = Make(Policy::Release);
  engine::Time::SetTimeScale(0.0f);
  // Comparing line counts shows that the silent line was not written at all, whatever its text.
  const uint64_t written = engine::Debug::LineCount();
  Hold("Area", 2.9);
  engine::Debug::Log("still silent");
  EXPECT_EQ(engine::Debug::LineCount(), written);
  EXPECT_FALSE(manager.IsDebugging);
  // Brings the same hold to about 3.05 s, just past the 3 s limit.
  stepper.StepFor(0.15);
  EXPECT_TRUE(manager.IsDebugging);
  EXPECT_TRUE(engine::Debug::LogEnabled());
  EXPECT_EQ(Consoles(manager.gameObject()), 1);
  engine::Debug::Log("now heard");
  EXPECT_TRUE(engine::Debug::Contains("now heard"));
  EXPECT_FALSE(engine::Debug::Contains("still silent"));
}

TEST_F(DebugManagerTest, ALetGoJustBeforeTheTimeStartsTheNextHoldFromZero) {
  DebugManager& manager = Make(Policy::Release);
  Hold("Area", 2.9);
  Lift();
  Hold("Area", 2.9);
  EXPECT_FALSE(manager.IsDebugging) << "5.8 s of holding, but never 3 s at a stretch";
  // Only the second hold counts: 2.9 s and 0.15 s take it past 3 s, with nothing carried over from
  // the first.
  stepper.StepFor(0.15);
  EXPECT_TRUE(manager.IsDebugging);
}

// Ten seconds would cover the hold time three times over. Neither that, a fresh hold nor a direct
// call to BeginDebugging may add a console to the first.
TEST_F(DebugManagerTest, HoldingOnOpensNoSecondConsole) {
  DebugManager& manager = Make(Policy::Release);
  Hold("Area", 10.0);
  Lift();
  Hold("Area", 4.0);
  EXPECT_TRUE(manager.IsDebugging);
  EXPECT_EQ(Consoles(manager.gameObject()), 1);
  manager.BeginDebugging();
  EXPECT_EQ(Consoles(manager.gameObject()), 1);
}

// The console template is optional: without one the manager still reports debugging and turns
// logging on.
TEST_F(DebugManagerTest, WithoutAConsoleTheHoldOnlySwitchesLoggingOn) {
  DebugManager& manager = Make(Policy::Release, false);
  Hold("Area", 3.1);
  EXPECT_TRUE(manager.IsDebugging);
  EXPECT_TRUE(engine::Debug::LogEnabled());
  EXPECT_EQ(Consoles(manager.gameObject()), 0);
}

// The shipped switch lives for the run: "GamePlay" and its reloads make no new one, so a
// release run stays silent, and the hold still works over the game's own screens.
TEST_F(DebugManagerTest, TheShippedSwitchOutlivesTheSplashAndWorksOverTheGame) {
  gameplaytest::ResetGameState();
  content::RegisterAll();
  gameplaytest::BuildOfflineServices();
  engine::SceneManager::LoadFirstScene("Splash");
  stepper.Step();
  EXPECT_FALSE(engine::Debug::LogEnabled()) << "a release build by default";
  ASSERT_TRUE(stepper.StepUntil(gameplaytest::GamePlayReady, 12.0));
  // Loads the scene once more so that the controller found afterwards has come through a scene
  // change.
  engine::SceneManager::LoadScene("GamePlay");
  stepper.StepFor(1.0);
  engine::GameObject* root = engine::GameObject::Find("DebugController");
  ASSERT_TRUE(root);
  // Belonging to the persistent scene is what keeps the object alive when "GamePlay" is loaded
  // again.
  EXPECT_EQ(root->scene().handle(), engine::SceneManager::kPersistentScene);
  EXPECT_FALSE(engine::Debug::LogEnabled());

  // The hold can work only if the touch area is the topmost thing under the finger, so this is
  // checked before pressing.
  const engine::Vector2 corner = AreaCentre("DebugTouchArea");
  EXPECT_EQ(engine::EventSystem::Raycast(corner), engine::GameObject::Find("DebugTouchArea"))
      << "nothing of the game is drawn over it";
  Hold("DebugTouchArea", 3.1);
  auto* manager = root->GetComponent<DebugManager>();
  ASSERT_TRUE(manager);
  EXPECT_TRUE(manager->IsDebugging);
  EXPECT_TRUE(engine::Debug::LogEnabled());
  Lift();
  // This second reload comes after the switch was thrown, and so tests that the open console and
  // the logging survive, not just the controller.
  engine::SceneManager::LoadScene("GamePlay");
  stepper.StepFor(1.0);
  EXPECT_TRUE(engine::Debug::LogEnabled()) << "nothing switches it off again";
  EXPECT_EQ(Consoles(*root), 1) << "the console stays open across the reload";
}

}  // namespace
