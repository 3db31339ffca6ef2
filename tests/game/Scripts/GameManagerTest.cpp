/*
 * Drives GameManager through its public calls and checks what a player or the store would see
 * afterwards. One fixture creates a bare manager and tests only the choice of level and jeep
 * colour; the other loads the GamePlay scene and steps it frame by frame through wins, failures,
 * cash count-ups and button presses. Both begin with ResetGameState, because SaveStaticData,
 * PlayerPrefs and the debug log are shared by the tests and outlast a scene. Tests usually write
 * the store first, then start the scene, then clear the log, so that exact event lists hold only
 * what the tested call logged.
 */
#include "game/Scripts/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/LogLines.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/Monetization/AdsManager.h"
#include "game/Scripts/CameraHandle.h"
#include "game/Scripts/DashBoard.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PlayerTrigger.h"
#include "game/Scripts/PrefsManager.h"
#include "game/Scripts/SaveStaticData.h"
#include "game/Scripts/SetReferenceCarGameObject.h"
#include "game/Scripts/UIManager.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/SteeringWheelC.h"
#include "packages/vcam/VirtualCamera.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using gameplaytest::Logged;
using gameplaytest::LoggedEvents;
using gameplaytest::ShownCash;

// Goes through the canvas's transform because the panels asked for here are usually still hidden,
// and the tests need a handle on them before they appear. Gives null when either the canvas or the
// child is missing.
engine::GameObject* Panel(const std::string& name) {
  engine::GameObject* canvas = gameplaytest::Find("Canvas");
  engine::Transform* panel = canvas ? canvas->transform().Find(name) : nullptr;
  return panel ? &panel->gameObject() : nullptr;
}

// Counts exact matches of the whole event name, so "level_2_win" does not also count
// "level_2_win_of".
int Count(const std::string& event) {
  const auto events = LoggedEvents();
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

// The level choice on a manager of its own, outside any running scene.
class LevelChoiceTest : public ::testing::Test {
 protected:
  // The reset comes first so that the manager is created against an empty store. The two totals
  // are small and differ on purpose: a stored main level above 3 or a challenge level above 2
  // leaves the authored range, and a mix-up of the two limits shows in the results.
  void SetUp() override {
    gameplaytest::ResetGameState();
    game = &engine::GameObject::Create("GameManager").AddComponent<GameManager>();
    game->totalLevel = 3;
    game->timerTotalLevel = 2;
  }

  engine::testing::Stepper stepper;
  GameManager* game = nullptr;
};

// The last authored level is part of the ordered range: with a total of 3, a stored 3 still plays
// level 3 and draws nothing. Each getter also records its answer in LevelNo or TimerLevelNo, which
// must match the returned value.
TEST_F(LevelChoiceTest, AuthoredLevelsArePlayedInOrder) {
  EXPECT_EQ(game->GetNextLevel(), 1) << "a fresh store reads level 1";
  for (int stored = 1; stored <= 3; ++stored) {
    game->SetClassicLevel(stored);
    EXPECT_EQ(game->GetNextLevel(), stored);
    EXPECT_EQ(game->LevelNo, stored);
  }
  game->SetChallengeLevel(2);
  EXPECT_EQ(game->GetTimerLevel(), 2);
  EXPECT_EQ(game->TimerLevelNo, 2);
  EXPECT_EQ(SaveStaticData::lastRandomLevel, 0) << "authored levels draw nothing";
}

// Stored level 7 is past the total of 3, so each call draws from 1 to 3, leaving out the previous
// pick. After a 2, for instance, only 1 or 3 may follow. The loop is long enough that an even draw
// misses one of the three levels only with a negligible chance.
TEST_F(LevelChoiceTest, PastTheLastLevelDrawsAnotherLevelEachTime) {
  game->SetClassicLevel(7);
  std::set<int> seen;
  int previous = SaveStaticData::lastRandomLevel;
  for (int round = 0; round < 60; ++round) {
    const int level = game->GetNextLevel();
    ASSERT_GE(level, 1);
    ASSERT_LE(level, 3);
    ASSERT_NE(level, previous) << "round " << round;
    EXPECT_EQ(SaveStaticData::lastRandomLevel, level);
    seen.insert(level);
    previous = level;
  }
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(LevelChoiceTest, RestartReplaysTheRandomLevelOnce) {
  game->SetClassicLevel(9);
  const int drawn = game->GetNextLevel();
  // The flag works for one call: GetNextLevel returns the remembered level and clears it. The
  // remembered level itself stays, so the call after that leaves it out of the draw and must give
  // a different one.
  SaveStaticData::restartCheck = true;
  EXPECT_EQ(game->GetNextLevel(), drawn);
  EXPECT_FALSE(SaveStaticData::restartCheck);
  EXPECT_EQ(SaveStaticData::lastRandomLevel, drawn);
  EXPECT_NE(game->GetNextLevel(), drawn) << "the next start draws again";
}

// Both getters read and write the one lastRandomLevel. If the challenge draw gives 2, the main
// draw that follows may only give 1 or 3, although it belongs to the other mode.
TEST_F(LevelChoiceTest, BothModesShareTheLastRandomPick) {
  game->SetChallengeLevel(5);
  game->SetClassicLevel(8);
  for (int round = 0; round < 30; ++round) {
    const int challenge = game->GetTimerLevel();
    EXPECT_LE(challenge, 2);
    EXPECT_NE(game->GetNextLevel(), challenge) << "round " << round;
  }
}

TEST_F(LevelChoiceTest, ASingleChoiceIsTakenInsteadOfDrawingForEver) {
  game->totalLevel = 1;
  game->SetClassicLevel(4);
  // The only level is also the last one picked, so leaving out the previous pick would leave
  // nothing to draw. The call has to return 1 instead of looping until a different number turns
  // up.
  SaveStaticData::lastRandomLevel = 1;
  EXPECT_EQ(game->GetNextLevel(), 1);
  EXPECT_EQ(game->GetNextLevel(), 1);

  // With no levels at all the answer is still 1, so callers get a number in the usual form, and
  // the log says why.
  game->totalLevel = 0;
  EXPECT_EQ(game->GetNextLevel(), 1);
  EXPECT_TRUE(engine::Debug::Contains("no authored level"));

  game->totalLevel = 3;
  // A level below 1 is neither authored nor past the end, so it must not lead to a draw. It
  // becomes level 1, and the corrected number is written back to the store as well as used.
  game->SetClassicLevel(-2);  // a damaged store
  EXPECT_EQ(game->GetNextLevel(), 1);
  EXPECT_TRUE(engine::Debug::Contains("\"ClassicLevel\" is -2, out of range; repaired to 1"));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefsManager::CLASSIC_LEVEL), 1);
}

// A replay request is honoured only if the current mode has that level. Here 3 is above the
// challenge total of 2, so the call falls back to a draw from 1 to 2. The flag is used up all the
// same; left set, it would turn the next start into a replay.
TEST_F(LevelChoiceTest, AReplayOfALevelTheModeLacksDrawsInstead) {
  game->SetChallengeLevel(6);
  SaveStaticData::lastRandomLevel = 3;  // a main-mode pick; the challenge mode has two levels
  SaveStaticData::restartCheck = true;
  const int level = game->GetTimerLevel();
  EXPECT_GE(level, 1);
  EXPECT_LE(level, 2);
  EXPECT_FALSE(SaveStaticData::restartCheck);
  EXPECT_TRUE(engine::Debug::Contains("no level 3 to replay"));
}

// The result is an index into jeepMaterials, and the same index is remembered so that the next
// call can avoid it. With three colours and a last pick of 0, only 1 or 2 may come next.
TEST_F(LevelChoiceTest, TheJeepColourDiffersFromTheLastOne) {
  for (int i = 0; i < 3; ++i) game->jeepMaterials.push_back(engine::Material::Create());
  int previous = SaveStaticData::jeepRandomMaterialNo;
  for (int round = 0; round < 30; ++round) {
    const int colour = game->ChangeJeepMaterial();
    ASSERT_NE(colour, previous);
    ASSERT_LT(colour, 3);
    EXPECT_EQ(SaveStaticData::jeepRandomMaterialNo, colour);
    previous = colour;
  }
  // The remembered index may be 1 or 2 here and no longer exist in the shortened list; index 0 is
  // the only possible answer.
  game->jeepMaterials.resize(1);
  EXPECT_EQ(game->ChangeJeepMaterial(), 0) << "one colour: it is taken again";
  game->jeepMaterials.clear();
  // The 0 returned for an empty list is not a usable index, so a caller has to check the list
  // before it looks up a material.
  EXPECT_EQ(game->ChangeJeepMaterial(), 0);
  EXPECT_TRUE(engine::Debug::Contains("no colour"));
}

// The real gameplay scene, started with a given store.
class GamePlayTest : public ::testing::Test {
 protected:
  void SetUp() override { gameplaytest::ResetGameState(); }

  // Loads the scene and waits until the level is ready. ASSERT macros need a function returning
  // void, so a start that fails is only recorded here; that is why the tests check `game` right
  // after the call and before they use the returned reference.
  GameManager& Start() {
    game = gameplaytest::StartGamePlay(stepper);
    if (!game) ADD_FAILURE() << "the level never became ready";
    return *game;
  }

  // Each frame lasts 0.05 s, so StepFor(0.2) runs four frames. The checks around a timed event sit
  // about 0.1 s before and after it, which leaves two frames of room on either side.
  engine::testing::Stepper stepper{0.05};
  GameManager* game = nullptr;
};

// `stored` is the counter written under the mode's own key, and `label` is the text expected for
// it, padded to two digits: 3 gives "LV .03".
struct LabelCase {
  bool challenge;
  int stored;
  const char* label;
};

// The label follows the stored counter, not the level that is played. Past the last authored level
// the two part: the label keeps the stored number while a random authored level is loaded.
TEST_F(GamePlayTest, TheLabelShowsTheStoredLevelOfTheMode) {
  const LabelCase cases[] = {
      {false, 3, "LV .03"}, {false, 10, "LV .10"}, {true, 2, "LV .02"}, {true, 12, "LV .12"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A new reset for each case keeps the last random pick and the other mode's counter from
    // leaking into the next start.
    gameplaytest::ResetGameState();
    SaveStaticData::isTimeTrials = c.challenge;
    engine::PlayerPrefs::SetInt(
        c.challenge ? PrefsManager::TIMER_LEVEL : PrefsManager::CLASSIC_LEVEL, c.stored);
    GameManager& started = Start();
    ASSERT_TRUE(game);
    EXPECT_EQ(Refrence::Instance->UIManager->levelText->text(), c.label);
    const int played = c.challenge ? started.TimerLevelNo : started.LevelNo;
    const int total = c.challenge ? started.timerTotalLevel : started.totalLevel;
    // The totals come from the scene, so equality is asked for only while the stored level is
    // within them; beyond that, the range checks below have to do.
    if (c.stored <= total) {
      EXPECT_EQ(played, c.stored);
    }
    EXPECT_GE(played, 1);
    EXPECT_LE(played, total) << "past the last level a random authored one is played";
    // The name is built from the mode's prefix and the level played, such as "lvl3" in the main
    // mode or "timer_lvl2" in the challenge. Using the stored number instead would name a scene
    // that need not exist past the last level.
    EXPECT_EQ(SaveStaticData::storeSceneName,
              std::string(c.challenge ? "timer_lvl" : "lvl") + std::to_string(played));
    EXPECT_TRUE(engine::SceneManager::GetSceneByName(SaveStaticData::storeSceneName).isLoaded());
  }
}

// Levels count from 1 and the layout lists from 0, so stored level 3 reads entry 2 of steeringPos,
// steeringScale and switchGearPos.
TEST_F(GamePlayTest, TheMainLevelSpawnsItsCarAtTheOriginAndLaysOutTheWheel) {
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 3);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  ASSERT_TRUE(started.GetCar);
  EXPECT_EQ(started.GetCar->transform().position(), engine::Vector3::zero());
  EXPECT_TRUE(started.GetCar->CompareTag("Player"));
  auto* sheet = started.GetCar->GetComponent<SetReferenceCarGameObject>();
  ASSERT_TRUE(sheet);
  // The car carries the reference sheet, and the manager takes its camera target and path point
  // from it. The proxy must also have been moved to the place of cameraFrontLook, or the camera
  // would start out looking at another point.
  EXPECT_EQ(SetReferenceCarGameObject::Instance.get(), sheet);
  EXPECT_EQ(started.lookAtProxy, sheet->lookAtProxy);
  EXPECT_EQ(started.lookAtProxy->localPosition(), sheet->cameraFrontLook->localPosition());
  EXPECT_EQ(started.frontPathPoint, sheet->frontPathPoint);

  const SteeringWheelC& wheel = *SteeringWheelC::Instance;
  EXPECT_EQ(wheel.wheelTR->anchoredPosition(),
            engine::Vector2(wheel.steeringPos[2].x, wheel.steeringPos[2].y));
  EXPECT_EQ(wheel.wheelTR->localScale(), wheel.steeringScale[2]);
  EXPECT_EQ(Refrence::Instance->UIManager->switchGearBTN->anchoredPosition(),
            engine::Vector2(wheel.switchGearPos[2].x, wheel.switchGearPos[2].y));
}

TEST_F(GamePlayTest, TheChallengeJeepGetsAnotherColourAndTheChallengeLayout) {
  SaveStaticData::isTimeTrials = true;
  // Sets the last colour to 1 so that the start has to pick some other index; the pick must then
  // agree in three places: materialNo, the remembered number and the material on the mesh.
  SaveStaticData::jeepRandomMaterialNo = 1;
  GameManager& started = Start();
  ASSERT_TRUE(game);
  ASSERT_TRUE(started.GetCar);
  EXPECT_EQ(started.GetCar->transform().position(), engine::Vector3::zero());
  EXPECT_NE(started.materialNo, 1);
  EXPECT_EQ(SaveStaticData::jeepRandomMaterialNo, started.materialNo);
  auto* sheet = started.GetCar->GetComponent<SetReferenceCarGameObject>();
  ASSERT_TRUE(sheet && sheet->jeepMesh);
  EXPECT_EQ(sheet->jeepMesh->material(), started.jeepMaterials[started.materialNo]);

  UIManager& ui = *Refrence::Instance->UIManager;
  EXPECT_TRUE(ui.HealthBar->activeSelf());
  EXPECT_FALSE(ui.selectedModeIMG[0]->activeSelf());
  EXPECT_TRUE(ui.selectedModeIMG[1]->activeSelf());
  const SteeringWheelC& wheel = *SteeringWheelC::Instance;
  // The challenge layout is compared with fixed numbers, not with a per-level entry, so it does
  // not depend on which challenge level was played.
  EXPECT_EQ(wheel.wheelTR->anchoredPosition(), engine::Vector2(56.0f, -12.0f));
  EXPECT_EQ(wheel.wheelTR->localScale(), engine::Vector3(0.9f, 0.9f, 0.9f));
  EXPECT_EQ(ui.switchGearBTN->anchoredPosition(), engine::Vector2(385.0f, -99.0f));
}

// Starts the scene by hand instead of through Start(), because the lists have to be cut after the
// objects are awake but before the level choice reads them.
TEST_F(GamePlayTest, MissingLayoutAndVehicleEntriesOnlyWarn) {
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 2);
  content::RegisterAll();
  gameplaytest::BuildOfflineServices();
  engine::SceneManager::LoadScene("GamePlay");
  stepper.Step();  // built and awake; the level choice starts next frame
  ASSERT_TRUE(gameplaytest::CurrentGameManager());
  // Stored level 2 needs entry 1. Clearing steeringPos and cutting carPrefabs to a single element
  // takes that entry away from both, and each gap must give its own warning.
  SteeringWheelC::Instance->steeringPos.clear();
  gameplaytest::CurrentGameManager()->carPrefabs.resize(1);
  // The scene must still report itself loaded without a car; otherwise the player would be stuck
  // waiting for it.
  ASSERT_TRUE(stepper.StepUntil([] { return gameplaytest::CurrentGameManager()->sceneLoaded; }, 5));
  EXPECT_FALSE(gameplaytest::CurrentGameManager()->GetCar);
  EXPECT_TRUE(engine::Debug::Contains("no steeringPos entry 1"));
  EXPECT_TRUE(engine::Debug::Contains("no car prefab entry 1"));
  EXPECT_TRUE(engine::Debug::Contains("no vehicle to place"));
  // A win has to work with no car in the scene. Seven seconds cover the level advance at 2 s and
  // the count-up that begins at 5 s, so a step that needed the car would be reached.
  gameplaytest::CurrentGameManager()->win();
  stepper.StepFor(7.0);
  EXPECT_EQ(gameplaytest::CurrentGameManager()->ClassicLevel(), 3);
}

// The win at stored level 7: events at once, the level advance and the stored coins at 2 s,
// the coins counted up on screen from 5 s.
TEST_F(GamePlayTest, TheWinSequenceRunsOnItsClock) {
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 7);
  engine::PlayerPrefs::SetInt(PrefsManager::TOTALCASH, 250);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  engine::GameObject* winPanel = Panel("WinPanel");
  ASSERT_TRUE(winPanel);
  // Starting the scene may log events of its own; clearing them lets the next check compare the
  // complete list, order included.
  engine::Debug::ClearLines();

  started.win();
  EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"level_7_win", "level_7_win_of"}));
  EXPECT_TRUE(started.isWin);
  EXPECT_FALSE(SteeringWheelC::Instance->gameObject().activeSelf()) << "controls off at once";

  stepper.StepFor(1.9);
  EXPECT_FALSE(Logged("level_7_winpanel_visit"));
  EXPECT_EQ(started.ClassicLevel(), 7);
  EXPECT_EQ(started.TotalCash(), 250);
  EXPECT_FALSE(winPanel->activeSelf());
  stepper.StepFor(0.2);
  EXPECT_TRUE(Logged("level_7_winpanel_visit"));
  EXPECT_EQ(started.ClassicLevel(), 8);
  EXPECT_EQ(started.TotalCash(), 350) << "the award is stored with the level advance";
  EXPECT_EQ(ShownCash(), "250") << "but not shown yet";
  EXPECT_TRUE(winPanel->activeSelf());

  stepper.StepFor(2.8);  // 4.9 s
  EXPECT_EQ(ShownCash(), "250");
  EXPECT_FALSE(started.cashAnim[0]->activeSelf());
  stepper.StepFor(0.2);  // 5.1 s
  EXPECT_EQ(started.TotalCash(), 350) << "the count-up stores nothing more";
  EXPECT_TRUE(started.cashAnim[0]->activeSelf());
  // The count-up takes about a second, so 0.1 s into it the number must have left 250 without
  // having reached 350. The strict bounds rule out both a late start and a jump straight to the
  // goal.
  const int shown = std::stoi(ShownCash());
  EXPECT_GT(shown, 250);
  EXPECT_LT(shown, 350);
  stepper.StepFor(1.0);
  EXPECT_EQ(ShownCash(), "350");
  EXPECT_EQ(started.TotalCash(), 350);
}

// Next on the win panel (shown at 2 s) reloads the scene before the count-up at 5 s, and the
// app may end there too: the coins are in the store from the frame the level advanced.
TEST_F(GamePlayTest, TheAwardOutlivesNextOrTheAppEndingBeforeTheCountUp) {
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 3);
  engine::PlayerPrefs::SetInt(PrefsManager::TOTALCASH, 250);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  started.win();
  // Stops in the very frame in which the level becomes 4, so the next two checks show that the
  // coins were added and saved in that same frame and not some frames later.
  ASSERT_TRUE(stepper.StepUntil([&started] { return started.ClassicLevel() == 4; }, 3.0));
  EXPECT_EQ(started.TotalCash(), 350) << "in the frame the level advanced";
  EXPECT_FALSE(engine::PlayerPrefs::HasUnsavedChanges()) << "and on disk at its end";

  stepper.StepFor(0.5);
  started.NexTLevel();
  stepper.Step();
  GameManager* next = gameplaytest::CurrentGameManager();
  // The scene has been replaced by now, so `started` is used only for its address, to prove that a
  // different manager is running.
  ASSERT_TRUE(next && next != &started);
  ASSERT_TRUE(stepper.StepUntil([next] { return next->sceneLoaded; }, 5.0));
  EXPECT_EQ(ShownCash(), "350");
  // Long enough to pass the moment when the first manager's count-up would have begun and ended. A
  // second payment would show as 450.
  stepper.StepFor(6.0);
  EXPECT_EQ(next->TotalCash(), 350) << "paid once";
  EXPECT_EQ(next->ClassicLevel(), 4);
}

// A purchase (the shop's negative count-up) while the award waits for its count-up, and one
// while it counts: each debits once, and the texts never show the award before its time.
TEST_F(GamePlayTest, PurchasesAroundTheAwardDebitOnce) {
  engine::PlayerPrefs::SetInt(PrefsManager::TOTALCASH, 250);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  started.win();
  stepper.StepFor(3.0);
  EXPECT_EQ(started.TotalCash(), 350);
  // The store is debited before the coroutine first waits, so the new balance can be read without
  // a step: 350 - 120 = 230. The texts start from 250 and stop at 130, which is the stored 230
  // less the 100 still waiting to be shown.
  started.StartCoroutine(started.AnimateCashAddition(-120));
  EXPECT_EQ(started.TotalCash(), 230);
  std::vector<int> shown;
  // 25 frames of 0.05 s make 1.25 s, enough for the whole countdown, and bring the clock to 4.25
  // s, still before the award's own count-up.
  for (int frame = 0; frame < 25; ++frame) {
    stepper.Step();
    shown.push_back(std::stoi(ShownCash()));
  }
  // Walking the list backwards turns "sorted" into "never rises", so a brief flash of the award on
  // screen would fail here.
  EXPECT_TRUE(std::is_sorted(shown.rbegin(), shown.rend())) << "it counts down from 250";
  EXPECT_LE(shown.front(), 250);
  EXPECT_EQ(shown.back(), 130) << "the award is not on screen yet";

  stepper.StepFor(1.2);  // 5.45 s: the award counts up
  const int midway = std::stoi(ShownCash());
  EXPECT_GT(midway, 130);
  EXPECT_LT(midway, 230);
  // The award is on its way from 130 to 230 when 30 more is spent. The store goes to 200 at once,
  // and the texts must settle on that figure although two count-ups have overlapped.
  started.StartCoroutine(started.AnimateCashAddition(-30));
  EXPECT_EQ(started.TotalCash(), 200);
  stepper.StepFor(1.5);
  EXPECT_EQ(ShownCash(), "200");
  EXPECT_EQ(started.TotalCash(), 200);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefsManager::TOTALCASH), 200);
}

// Counters at the top of their range stay there through a win; nothing wraps round.
TEST_F(GamePlayTest, AWinAtTheTopOfTheCountersHoldsThemThere) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  for (bool challenge : {false, true}) {
    SCOPED_TRACE(challenge ? "challenge" : "main");
    gameplaytest::ResetGameState();
    SaveStaticData::isTimeTrials = challenge;
    engine::PlayerPrefs::SetInt(challenge ? PrefsManager::TIMER_LEVEL : PrefsManager::CLASSIC_LEVEL,
                                kMax);
    engine::PlayerPrefs::SetInt(PrefsManager::TOTALCASH, kMax - 10);
    GameManager& started = Start();
    ASSERT_TRUE(game);
    started.win();
    stepper.StepFor(7.0);
    EXPECT_EQ(challenge ? started.ChallengeLevel() : started.ClassicLevel(), kMax);
    EXPECT_EQ(started.TotalCash(), kMax);
    EXPECT_EQ(ShownCash(), std::to_string(kMax));
  }
}

// Coins stored below 0 read as 0, said once, and the award counts up from there.
TEST_F(GamePlayTest, NegativeStoredCoinsAreRepairedBeforeTheAward) {
  engine::PlayerPrefs::SetInt(PrefsManager::TOTALCASH, -500);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  EXPECT_EQ(ShownCash(), "0");
  started.win();
  stepper.StepFor(7.0);
  EXPECT_EQ(started.TotalCash(), 100);
  EXPECT_EQ(ShownCash(), "100");
  // The balance is read at the start, by the win and by the test itself, yet the warning may
  // appear only once in the whole run.
  EXPECT_EQ(engine::testing::WarningCount("\"TotalCash\" is -500"), 1);
}

TEST_F(GamePlayTest, DelayedStepsRunWhileGameTimeIsHeldButTheCountUpWaits) {
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 7);
  engine::PlayerPrefs::SetInt(PrefsManager::TOTALCASH, 250);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  engine::GameObject& marker = GetLevelReference::Instance->target[0]->gameObject();
  // Holds game time at 0 while the stepper goes on counting real seconds. That separates the two
  // clocks: the delays of the win sequence must run out, but the count-up that they lead to must
  // not move.
  engine::Time::SetTimeScale(0.0f);
  stepper.Step();
  started.win();
  stepper.StepFor(1.1);
  EXPECT_FALSE(marker.activeSelf()) << "the target marker shrinks away on real time";
  stepper.StepFor(1.0);
  EXPECT_TRUE(Logged("level_7_winpanel_visit"));
  EXPECT_EQ(started.ClassicLevel(), 8);
  stepper.StepFor(3.0);  // 5.1 s of real time
  EXPECT_EQ(started.TotalCash(), 350);
  // 7.1 s after the win the count-up would long be over if it ran on real time; the text has to
  // stand at 250 until the time scale is restored.
  stepper.StepFor(2.0);
  EXPECT_EQ(ShownCash(), "250") << "the count-up counts game time";
  engine::Time::SetTimeScale(1.0f);
  stepper.StepFor(1.2);
  EXPECT_EQ(ShownCash(), "350");
}

TEST_F(GamePlayTest, TheCountUpEndsExactlyOnTheGoalWhenTheLastFrameOvershoots) {
  engine::PlayerPrefs::SetInt(PrefsManager::TOTALCASH, 250);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  // One frame must pass with the new length before the count-up starts, because the coroutine
  // takes its first step inside StartCoroutine and uses the current frame's time.
  stepper.SetFrameTime(0.3);
  stepper.Step();
  started.StartCoroutine(started.AnimateCashAddition(100));
  EXPECT_EQ(started.TotalCash(), 350);
  std::vector<int> shown{std::stoi(ShownCash())};
  for (int frame = 0; frame < 5; ++frame) {
    stepper.Step();
    shown.push_back(std::stoi(ShownCash()));
  }
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
  // With 0.3 s a frame, the time counted is 0.3, 0.6, 0.9 and then 1.2 s. The first entry already
  // moved, the third is still short of the goal, and the fourth goes past the end of a count of
  // about 1 s, so it must be held at 350.
  EXPECT_GT(shown.front(), 250);
  EXPECT_LT(shown[2], 350);
  EXPECT_EQ(shown.back(), 350);

  // The shop's price counts down the same way.
  started.StartCoroutine(started.AnimateCashAddition(-120));
  EXPECT_EQ(started.TotalCash(), 230);
  stepper.StepFor(1.5);
  EXPECT_EQ(ShownCash(), "230");
}

// The balance is changed when a count-up starts, and the texts only catch up with it. Two
// overlapping count-ups or a reload in the middle can therefore disturb what is shown, but not
// what is stored.
TEST_F(GamePlayTest, OverlappingCountUpsAndAReloadKeepTheBalance) {
  engine::PlayerPrefs::SetInt(PrefsManager::TOTALCASH, 1000);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  started.StartCoroutine(started.AnimateCashAddition(-300));
  stepper.StepFor(0.5);
  const int midway = std::stoi(ShownCash());
  EXPECT_LT(midway, 1000);
  EXPECT_GT(midway, 700);
  started.StartCoroutine(started.AnimateCashAddition(100));
  // 1000 - 300 + 100 = 800. The texts are still above that figure, so adding coins here lets them
  // go on falling towards 800 instead of climbing.
  EXPECT_EQ(started.TotalCash(), 800);
  const int resumed = std::stoi(ShownCash());
  EXPECT_LE(resumed, midway) << "the second count-up goes on from what the texts show";
  // The first step may cover at most a tenth of the way left. From a midway value of 850 that
  // allows 845 or more, while a jump back to 1000 or straight to 800 fails.
  EXPECT_GE(resumed, midway - (midway - 800) / 10);
  stepper.StepFor(1.2);
  EXPECT_EQ(ShownCash(), "800");

  started.StartCoroutine(started.AnimateCashAddition(100));
  stepper.StepFor(0.3);
  // Cuts the count-up short after 0.3 s. The new scene shows 900 because it reads the store, which
  // had the full amount from the start.
  engine::SceneManager::LoadScene("GamePlay");
  stepper.StepFor(1.0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(PrefsManager::TOTALCASH), 900);
  EXPECT_EQ(ShownCash(), "900");
}

// `water` is copied to the manager's checkWater, which has to be set before Failed() is called.
struct FailCase {
  bool challenge;
  bool water;
};

TEST_F(GamePlayTest, TheFailSequenceCarriesTheMainLevelAndOrbitsUnlessInWater) {
  const FailCase cases[] = {{false, false}, {true, false}, {false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.challenge ? "challenge" : "main") + (c.water ? ", water" : ""));
    gameplaytest::ResetGameState();
    SaveStaticData::isTimeTrials = c.challenge;
    // The two counters differ so that the event name shows which one was used: the challenge case
    // must log level 4 as well, not its own level 2.
    engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 4);
    engine::PlayerPrefs::SetInt(PrefsManager::TIMER_LEVEL, 2);
    GameManager& started = Start();
    ASSERT_TRUE(game);
    engine::GameObject* failPanel = Panel("FailPanel");
    auto& virtualCamera = *Refrence::Instance->CameraHandle->virtualCamera;
    started.checkWater = c.water;
    engine::Debug::ClearLines();

    started.Failed();
    EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"level_4_fail", "level_4_fail_of"}));
    EXPECT_TRUE(started.isFailed);
    EXPECT_TRUE(engine::Debug::Contains("Failed"));
    EXPECT_TRUE(SteeringWheelC::Instance->gameObject().activeSelf()) << "failing keeps controls";
    stepper.StepFor(1.9);
    EXPECT_FALSE(failPanel->activeSelf());
    // 2.5 s after the failure the panel is up and the camera has had time to take its place around
    // the car.
    stepper.StepFor(0.6);
    EXPECT_TRUE(failPanel->activeSelf());
    const engine::Vector3 car = started.GetCar->transform().position();
    const engine::Vector3 camera = virtualCamera.transform().position();
    if (c.water) {
      // No orbit: the camera still follows the car, which the orbit would have let go.
      EXPECT_TRUE(virtualCamera.follow);
    } else {
      // The orbit keeps the camera 3 above the car and 10 away in the horizontal plane. Only the
      // distance is checked, so the angle reached in this frame does not matter.
      EXPECT_NEAR(camera.y - car.y, 3.0f, 1e-3f);
      EXPECT_NEAR(engine::Vector2(camera.x - car.x, camera.z - car.z).magnitude(), 10.0f, 1e-3f);
    }
    EXPECT_EQ(started.ClassicLevel(), 4);
  }
}

// Once the level is won, further calls to win() or Failed() must change nothing. A second win that
// got through would show as level 4, 240 coins or two counted wins.
TEST_F(GamePlayTest, TheFirstOutcomeDecidesTheLevel) {
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 2);
  engine::PlayerPrefs::SetInt(PrefsManager::TOTALCASH, 40);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  // Past the last target the controls switch-off has no marker to shrink.
  GetLevelReference::Instance->targetCounter = 9;
  engine::Debug::ClearLines();

  started.win();
  started.win();
  started.Failed();
  EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"level_2_win", "level_2_win_of"}));
  // Waits beyond the delayed steps too, since a repeated call could do its damage seconds later
  // and not at once.
  stepper.StepFor(7.0);
  EXPECT_EQ(Count("level_2_winpanel_visit"), 1);
  EXPECT_EQ(started.ClassicLevel(), 3);
  EXPECT_EQ(started.TotalCash(), 140);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalLevelWins"), 1);
  EXPECT_FALSE(started.isFailed);
  EXPECT_FALSE(Panel("FailPanel")->activeSelf());
  EXPECT_EQ(Count("level_2_fail"), 0);
}

// The reverse order of the same rule: after a failure, a win may not log, advance the level, show
// its panel or count as a win.
TEST_F(GamePlayTest, AWinAfterAFailureDoesNothing) {
  engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 2);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  engine::Debug::ClearLines();
  started.Failed();
  started.Failed();
  started.win();
  stepper.StepFor(7.0);
  EXPECT_EQ(LoggedEvents(), (std::vector<std::string>{"level_2_fail", "level_2_fail_of"}));
  EXPECT_EQ(started.ClassicLevel(), 2);
  EXPECT_FALSE(Panel("WinPanel")->activeSelf());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalLevelWins"), 0);
}

}  // namespace

// `classic` and `timer` are the stored counters at the time of the press. `events` is the complete
// log in order, and `restartCheck` is the value the flag must have between the press and the
// reload.
struct ButtonCase {
  const char* name;
  bool challenge;
  int classic;
  int timer;
  void (GameManager::*press)();
  std::vector<std::string> events;
  bool restartCheck;
};

// The remote defaults: "LevelWinAdExclude" 2, "LevelFailAdExclude" 2, "Restart_AdOn" true,
// "RestartBTN_AdOnLevel" 3; the phone is offline, so the ads facade logs its two call events
// after the button's own and shows nothing.
TEST_F(GamePlayTest, EndPanelButtonsLogReloadAndAskForTheirInterstitial) {
  // "Next" is pressed after the win has moved the counter on, so its events name the stored level
  // less one: 3 logs level_2. At a win threshold of 2, a stored 3 asks for the ad and a stored 2
  // does not. The challenge row shows that the main counter decides, whatever the challenge level
  // is. Retry and restart name the stored level as it is, and retry sets the flag only when the
  // level lies past the authored ones.
  const ButtonCase cases[] = {
      {"next",
       false,
       3,
       1,
       &GameManager::NexTLevel,
       {"level_2_continue_click", "level_2_win_int_call", "interstitial_call",
        "offline_interstitial_call"},
       false},
      {"next below the threshold",
       false,
       2,
       1,
       &GameManager::NexTLevel,
       {"level_1_continue_click"},
       false},
      {"challenge next gated by the main level",
       true,
       2,
       3,
       &GameManager::NexTLevel,
       {"c_level_2_continue_click"},
       false},
      {"retry",
       false,
       3,
       1,
       &GameManager::TryAgain,
       {"level_3_retry", "level_3_retry_of", "level_3_fail_int_call", "interstitial_call",
        "offline_interstitial_call"},
       false},
      {"retry of a random replay",
       false,
       20,
       1,
       &GameManager::TryAgain,
       {"level_20_retry", "level_20_retry_of", "level_20_fail_int_call", "interstitial_call",
        "offline_interstitial_call"},
       true},
      {"challenge retry",
       true,
       4,
       4,
       &GameManager::TryAgain,
       {"level_4_retry", "level_4_retry_of", "c_level_4_fail_int_call", "interstitial_call",
        "offline_interstitial_call"},
       true},
      {"no thanks",
       true,
       4,
       2,
       &GameManager::TryAgain_ChallengeMode,
       {"c_level_2_no_thanks_click", "c_level_2_no_thanks_click_of"},
       false},
      {"restart",
       false,
       3,
       1,
       &GameManager::Restart,
       {"level_3_restart_int_call", "interstitial_call", "offline_interstitial_call",
        "level_3_restart", "level_3_restart_of"},
       false},
      {"restart below the threshold",
       false,
       2,
       1,
       &GameManager::Restart,
       {"level_2_restart", "level_2_restart_of"},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gameplaytest::ResetGameState();
    SaveStaticData::isTimeTrials = c.challenge;
    engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, c.classic);
    engine::PlayerPrefs::SetInt(PrefsManager::TIMER_LEVEL, c.timer);
    GameManager& started = Start();
    ASSERT_TRUE(game);
    engine::Debug::ClearLines();
    (started.*c.press)();
    EXPECT_EQ(LoggedEvents(), c.events);
    if (c.press == &GameManager::NexTLevel) {
      EXPECT_TRUE(engine::Debug::Contains("LevelWinAdExclude : 2"));
    }
    // Must be read before the next step: the level choice of the reloaded scene uses the flag up.
    EXPECT_EQ(SaveStaticData::restartCheck, c.restartCheck);
    // This handle keeps pointing at the old scene's object and turns false when that object is
    // destroyed, so it proves that the scene was really replaced, whereas Instance alone would
    // only show that one exists.
    const engine::Ref<Refrence> before = Refrence::Instance;
    stepper.Step();
    EXPECT_FALSE(before) << "the old scene is gone";
    EXPECT_TRUE(Refrence::Instance) << "a new GamePlay took its place";
  }
}

// Without the ads facade the call events are still logged before the request would have been.
TEST_F(GamePlayTest, TheInterstitialCallIsLoggedWithoutTheAdsFacade) {
  // The expected lists end without "interstitial_call" and "offline_interstitial_call", which come
  // from the facade and not from the button.
  struct Case {
    const char* name;
    void (GameManager::*press)();
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"next", &GameManager::NexTLevel, {"level_3_continue_click", "level_3_win_int_call"}},
      {"retry",
       &GameManager::TryAgain,
       {"level_4_retry", "level_4_retry_of", "level_4_fail_int_call"}},
      {"restart",
       &GameManager::Restart,
       {"level_4_restart_int_call", "level_4_restart", "level_4_restart_of"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gameplaytest::ResetGameState();
    // Level 4 is high enough for each of the three buttons to ask for its ad: "next" counts as
    // level 3 against a threshold of 2, and restart asks from level 3 on.
    engine::PlayerPrefs::SetInt(PrefsManager::CLASSIC_LEVEL, 4);
    GameManager& started = Start();
    ASSERT_TRUE(game);
    // The services outlive the loads, so the facade is gone for the later cases too.
    auto& ads = Mirthwood::Monetization::AdsManager::Instance;
    // Destroys the object within this frame, so that Instance is already empty when the button is
    // pressed. In the later cases there is nothing left to destroy.
    if (ads) engine::DestroyImmediate(ads.get());
    ASSERT_FALSE(ads);
    engine::Debug::ClearLines();
    (started.*c.press)();
    EXPECT_EQ(LoggedEvents(), c.events);
    EXPECT_TRUE(engine::Debug::Contains("no AdsManager, interstitial not requested"));
    // Lets the reload that the press asked for take place before the next case resets the state.
    stepper.Step();
  }
}

TEST_F(GamePlayTest, ControlsGoOffAndComeBack) {
  GameManager& started = Start();
  ASSERT_TRUE(game);
  UIManager& ui = *Refrence::Instance->UIManager;
  SteeringWheelC& wheel = *SteeringWheelC::Instance;
  engine::GameObject& panel = wheel.transform().parent()->gameObject();
  auto* controller = started.GetCar->GetComponent<CarController>();
  auto* sheet = started.GetCar->GetComponent<SetReferenceCarGameObject>();
  engine::Transform& marker = *GetLevelReference::Instance->target[0];
  auto& camera = *Refrence::Instance->CameraHandle->virtualCamera;
  // Gives the camera targets beforehand, so that finding both empty after the call proves that
  // DeactiveObject let go of them.
  camera.follow = started.lookAtProxy;
  camera.lookAt = started.lookAtProxy;

  started.DeactiveObject();
  EXPECT_FALSE(ui.restartBTN->activeSelf());
  EXPECT_FALSE(ui.arrow->gameObject().activeSelf());
  EXPECT_FALSE(wheel.gameObject().activeSelf());
  EXPECT_TRUE(panel.activeSelf()) << "only the wheel itself goes";
  EXPECT_FALSE(controller->enabled());
  EXPECT_FALSE(DashBoard::Instance->gameObject().activeSelf());
  EXPECT_FALSE(started.pathLightParent->activeSelf());
  EXPECT_FALSE(camera.follow);
  EXPECT_FALSE(camera.lookAt);
  // Halfway through, the marker must still be active but already smaller; it is switched off only
  // once the shrinking has ended.
  stepper.StepFor(0.5);
  EXPECT_TRUE(marker.gameObject().activeSelf());
  EXPECT_LT(marker.localScale().y, 1.0f);
  stepper.StepFor(0.6);
  EXPECT_FALSE(marker.gameObject().activeSelf()) << "the marker shrinks away in 1 s";

  // Disabled by hand so that the check below can tell whether EnableControler switches it back on.
  sheet->SetEnabled(false);
  started.EnableControler();
  EXPECT_TRUE(started.pathLightParent->activeSelf());
  EXPECT_TRUE(DashBoard::Instance->gameObject().activeSelf());
  EXPECT_TRUE(controller->enabled());
  EXPECT_TRUE(sheet->enabled());
  EXPECT_TRUE(marker.gameObject().activeSelf());

  // Unlike DeactiveObject, this hides the whole panel around the wheel. No frame passes between
  // the two EnableControler calls, so a delay begun by either ends at the same time; a step added
  // in between could bring the panel back before the 0.4 s check.
  started.TimerLevel_DeactiveObject();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_FALSE(controller->enabled());
  started.EnableControler();
  stepper.StepFor(0.4);
  EXPECT_FALSE(panel.activeSelf());
  stepper.StepFor(0.2);
  EXPECT_TRUE(panel.activeSelf()) << "the wheel's panel comes back 0.5 s later";
  EXPECT_FALSE(wheel.gameObject().activeSelf()) << "the wheel hidden at the win stays hidden";
}

TEST_F(GamePlayTest, AGrantedReviveRestoresEveryLifeAndTheControls) {
  SaveStaticData::isTimeTrials = true;
  engine::PlayerPrefs::SetInt(PrefsManager::TIMER_LEVEL, 2);
  GameManager& started = Start();
  ASSERT_TRUE(game);
  UIManager& ui = *Refrence::Instance->UIManager;
  PlayerTrigger* trigger = started.GetCar->GetComponent<PlayerTrigger>();
  // The counter of lost lives sits on this component, so the test adds one if the car came without
  // it.
  if (!trigger) trigger = &started.GetCar->AddComponent<PlayerTrigger>();
  for (auto& heart : ui.health_Heart) heart->SetActive(false);
  if (ui.TimerMode_FailedPanel) ui.TimerMode_FailedPanel->SetActive(true);

  started.ReviveButton();
  EXPECT_TRUE(gameplaytest::Logged("c_level2_revive_rvd_click"));
  // ReviveSuccess is called directly, in place of an ad that has been watched to its end. The
  // second round sets the counter to 3 again, so a revive that worked only once per level would
  // fail here.
  for (int revive = 0; revive < 2; ++revive) {
    trigger->timeLevel_FailCounter = 3;
    started.ReviveSuccess();
    EXPECT_EQ(trigger->timeLevel_FailCounter, 0);
    for (auto& heart : ui.health_Heart) EXPECT_TRUE(heart->activeSelf());
    if (ui.TimerMode_FailedPanel) {
      EXPECT_FALSE(ui.TimerMode_FailedPanel->activeSelf());
    }
  }
  EXPECT_TRUE(gameplaytest::Logged("c_level2_revive_rvd_received"));
}
