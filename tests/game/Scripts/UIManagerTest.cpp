/*
 * Checks the menu, the challenge mode's unlocking and the reward box of the "GamePlay" scene
 * through the MenuTest fixture. A test writes preferences, calls LoadGamePlay so that the scene
 * starts from them, then calls the UI's methods and steps time. Stored counters are what carries
 * state from one load to the next, and several tests load the scene more than once to follow them.
 * Events and sounds pile up in logs, so NewEvents is called to drop what came earlier and Sounds
 * is compared with a size or copy taken before. Delays are checked by stopping shortly before and
 * shortly after the expected moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Settings.h"
#include "engine/testing/LogLines.h"
#include "tests/game/Scripts/MenuTestScene.h"

namespace menu_test {
namespace {

using Events = std::vector<std::string>;

// Counts over the whole log, so a box that opened once can be told from one that opened again
// after a later load.
long CountOf(const std::vector<std::string>& list, const std::string& value) {
  return std::count(list.begin(), list.end(), value);
}

TEST_F(MenuTest, LevelStartLogsStartTwiceThenOneConnectivityTwin) {
  struct Case {
    bool challenge;
    Events expected;
  };
  // Both level numbers are stored in both rounds, so an event built from the wrong counter or
  // prefix would show: main mode reports level 2, challenge mode reports level 5 with "c_" in
  // front.
  const Case cases[] = {
      {false, {"level_2_start", "level_2_start", "level_2_start_of"}},
      {true, {"c_level_5_start", "c_level_5_start", "c_level_5_start_of"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.challenge ? "challenge mode" : "main mode");
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetInt("ClassicLevel", 2);
    engine::PlayerPrefs::SetInt("TimerLevel", 5);
    // A static that outlives the scene, so it is written in each round, also when it is false.
    SaveStaticData::isTimeTrials = c.challenge;
    LoadGamePlay();
    NewEvents();

    ui->SteeringMove();
    EXPECT_EQ(NewEvents(), c.expected);
    EXPECT_FALSE(Active(ui->uiCamera));
    EXPECT_TRUE(Active(ui->cashPanel));
    EXPECT_FALSE(ui->menuPanel->gameObject().activeSelf());
    EXPECT_FALSE(Active(Tutorial::Instance->tutorial));
    // The main-mode level decides the tutorial step, in either mode.
    EXPECT_TRUE(Tutorial::SecondLevelDone());
    // Stored level 2 marks the second step alone; the first stays undone.
    EXPECT_FALSE(Tutorial::FirstLevelDone());

    // The checks at 1.9 s and 2.1 s bracket the moment, 2 s after the start, when the menu button
    // is switched off. By then it has slid out to x -300.
    stepper.StepFor(1.9);
    EXPECT_TRUE(ui->menuBTN->gameObject().activeSelf());
    stepper.StepFor(0.2);
    EXPECT_FALSE(ui->menuBTN->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(ui->menuBTN->anchoredPosition().x, -300.0f);
  }
}

TEST_F(MenuTest, ChallengeModeUnlocksAtTheRemoteThresholdOnly) {
  struct Case {
    const char* name;
    int classicLevel;
    bool unlockedBefore;
    bool unlocks;
  };
  // The last case is well past the threshold, yet nothing plays: a stored unlock keeps the show
  // from running again.
  const Case cases[] = {
      {"at the threshold", 5, false, true},
      {"one below", 4, false, false},
      {"already unlocked", 9, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetInt("ClassicLevel", c.classicLevel);
    if (c.unlockedBefore) engine::PlayerPrefs::SetInt("UnlockChallengeMode", 1);
    // The checks want exactly 0 or 1, so the count starts over in each round.
    unlockEvents = 0;
    // Taken before the load, so a sound made while the scene starts would be noticed too.
    const auto soundsBefore = Sounds().size();
    LoadGamePlay();
    auto lock = ui->lockModeIMG;
    auto* shine = lock->GetComponentInChildren<tween::TweenComponent>(true);

    EXPECT_EQ(unlockEvents, c.unlocks ? 1 : 0);
    EXPECT_EQ(Active(lock), !c.unlockedBefore);
    stepper.StepFor(1.9);
    EXPECT_FALSE(shine->IsPlaying());
    stepper.StepFor(0.2);
    EXPECT_EQ(shine->IsPlaying(), c.unlocks);
    EXPECT_EQ(Active(lock), !c.unlockedBefore);
    stepper.StepFor(0.8);
    EXPECT_EQ(Sounds().size(), soundsBefore);
    EXPECT_FALSE(ui->unLockParticle->isPlaying());
    stepper.StepFor(0.2);  // 3.1 s
    EXPECT_EQ(Sounds().size() - soundsBefore, c.unlocks ? 1u : 0u);
    EXPECT_EQ(ui->unLockParticle->isPlaying(), c.unlocks);
    stepper.StepFor(0.5);  // 3.6 s
    EXPECT_EQ(Active(lock), !c.unlocks && !c.unlockedBefore);
    EXPECT_EQ(UIManager::UnLock_ChallengeMode(), c.unlockedBefore);
    EXPECT_FALSE(ui->deActiveMenuBTN->enabled());
    stepper.StepFor(0.5);  // 4.1 s
    EXPECT_EQ(UIManager::UnLock_ChallengeMode(), c.unlocks || c.unlockedBefore);
    EXPECT_EQ(ui->deActiveMenuBTN->enabled(), c.unlocks);
    // Guarded because the log may still be empty when nothing was unlocked, and back() needs an
    // element.
    if (c.unlocks) {
      EXPECT_EQ(Sounds().back(), AUDIO::WIN);
    }
  }
}

// Six wins from a fresh store, each in its own load of the scene as Next gives it; the box
// opens with time held at 0, since its waits count real time.
TEST_F(MenuTest, RewardBoxCountsThreeWinsAndAlternatesItsOffers) {
  const std::string fills[] = {AUDIO::FILLUP_1, AUDIO::FILLUP_2, AUDIO::FILLUP_3};
  const std::string percents[] = {"33%", "67%", "100%"};
  for (int win = 1; win <= 6; ++win) {
    SCOPED_TRACE("win " + std::to_string(win));
    // Wins 1 to 6 give counts 1, 2, 3, 1, 2, 3; win 4, for example, is 3 % 3 + 1 = 1. The box is
    // full at wins 3 and 6, and count - 1 indexes the two tables above.
    const int count = (win - 1) % 3 + 1;
    const bool full = count == 3;
    LoadGamePlay();
    // The unlock show can run for up to 4.1 s after a load. Waiting it out keeps its sound and
    // event out of the box's counts.
    stepper.StepFor(4.5);
    // The win sequence has already advanced the stored level.
    engine::PlayerPrefs::SetInt("ClassicLevel", 10 + win);
    NewEvents();
    auto sounds = Sounds().size();

    ui->BoxFillProgress();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalLevelWins"), count);
    EXPECT_EQ(ui->totalLevelWins, count);
    if (count == 1) {
      EXPECT_EQ(ui->percentageBoxText->text(), "0%");
    }
    EXPECT_EQ(Active(ui->hideGameObject[0]), !full) << "hidden at once when the box is full";

    // The fill sound is due 4 s after the call, between the checks at 3.9 s and 4.1 s.
    stepper.StepFor(3.9);
    EXPECT_EQ(Sounds().size(), sounds);
    stepper.StepFor(0.2);
    ASSERT_EQ(Sounds().size(), sounds + 1);
    EXPECT_EQ(Sounds().back(), fills[count - 1]);
    stepper.StepFor(1.1);  // 5.2 s
    EXPECT_EQ(ui->percentageBoxText->text(), percents[count - 1]);
    // The bar holds the exact third while the text and saveValue hold the rounded percentage: two
    // wins give 0.6667 and 67.
    EXPECT_NEAR(ui->fillBarBox->fillAmount(), count / 3.0f, 1e-5f);
    // stoi stops at the first character that is not a digit, so "67%" reads as 67.
    EXPECT_EQ(ui->saveValue, std::stoi(percents[count - 1]));
    if (!full) {
      stepper.StepFor(4.0);
      EXPECT_FALSE(Active(ui->congratsPanel));
      EXPECT_TRUE(NewEvents().empty());
      continue;
    }

    // Held at 0 from 5.2 s on, so the rest has to run on real time: the panel opens at about 7 s,
    // the offer has replaced the cash display by 8.1 s, and the opening sound and the event have
    // come by 8.6 s.
    engine::Time::SetTimeScale(0.0f);
    stepper.StepFor(1.7);  // 6.9 s
    EXPECT_FALSE(Active(ui->congratsPanel));
    stepper.StepFor(0.2);
    EXPECT_TRUE(Active(ui->congratsPanel));
    EXPECT_TRUE(Active(ui->gamePlayCashParrent));
    stepper.StepFor(1.0);  // 8.1 s
    EXPECT_FALSE(Active(ui->gamePlayCashParrent));
    // Only wins 3 and 6 get this far. The first takes panel 0 with the steering and stores 1; the
    // second takes panel 1 with the left item and stores 0, so the stored index names the offer
    // for the next box.
    const bool steering = win == 3;
    EXPECT_TRUE(Active(ui->randomPanel[steering ? 0 : 1]));
    EXPECT_EQ(shop->getRandomItem.itemName, steering ? "steering" : "leftItem");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("OfferPanel"), steering ? 1 : 0);
    sounds = Sounds().size();
    stepper.StepFor(0.5);  // 8.6 s
    EXPECT_EQ(Sounds().size(), sounds + 1);
    EXPECT_EQ(Sounds().back(), AUDIO::BOXOPEN);
    // The event names the level just won, one below the stored one: at win 3 the store holds 13
    // and the event says 12. The space after the number is part of the logged name.
    EXPECT_EQ(NewEvents(), Events{"level_" + std::to_string(9 + win) + " _reward_panel_visit"});
    if (steering) {
      EXPECT_FALSE(Active(ui->freeRewardBTN));
      EXPECT_TRUE(Active(ui->rewardedAdSteeringBTN));
    }
    engine::Time::SetTimeScale(1.0f);
    stepper.StepFor(0.6);
  }
}

TEST_F(MenuTest, ClaimButtonsFollowTheMainModeLevel) {
  struct Case {
    int classicLevel;
    bool free;
  };
  // Stored level 4 gives the free claim and 6 the one behind an ad, whatever the challenge level
  // is.
  for (const Case c : {Case{4, true}, Case{6, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.classicLevel));
    engine::PlayerPrefs::DeleteAll();
    // Two wins stored make the next BoxFillProgress the third, which fills the box.
    engine::PlayerPrefs::SetInt("TotalLevelWins", 2);
    engine::PlayerPrefs::SetInt("ClassicLevel", c.classicLevel);
    SaveStaticData::isTimeTrials = true;  // the buttons look at the main-mode level in any mode
    engine::PlayerPrefs::SetInt("TimerLevel", 8);
    LoadGamePlay();
    ui->BoxFillProgress();
    // Long enough for the whole opening, up to the claim buttons and the visit event.
    stepper.StepFor(8.6);
    EXPECT_EQ(Active(ui->freeRewardBTN), c.free);
    EXPECT_EQ(Active(ui->rewardedAdSteeringBTN), !c.free);
    NewEvents();
    const int buildsBefore = builds;
    // Read while the offer stands, because the claim is followed by a reload of the scene.
    const int id = shop->getRandomItem.ID;
    if (!c.free) {
      shop->GetSteering();
      stepper.Step(2);
      // No ad is ready, so nothing comes back and nothing is granted.
      EXPECT_EQ(NewEvents(), Events{"c_level_7_rvd_click"});
      EXPECT_EQ(builds, buildsBefore);
      EXPECT_FALSE(shop->getRandomItem.isUnlocked());
      continue;
    }
    shop->FreeReward();
    EXPECT_EQ(NewEvents(), Events{"c_level_7_rvd_received"});
    EXPECT_EQ(engine::PlayerPrefs::GetInt("steering" + std::to_string(id)), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Selected_steering"), id);
    // The item is stored, selected and shown within the call, while the reload waits for the next
    // frame. The dashboard can therefore still be read here.
    EXPECT_TRUE(Active(dashBoard->steerings[id]));
    stepper.Step();
    EXPECT_EQ(builds, buildsBefore + 1) << "the claim reloads the scene";
  }
}

// Next pressed before the full box opened: the box is still owed at the next start.
TEST_F(MenuTest, PendingFullBoxOpensAtTheNextStart) {
  engine::PlayerPrefs::SetInt("TotalLevelWins", 2);
  engine::PlayerPrefs::SetInt("ClassicLevel", 3);
  LoadGamePlay();
  ui->BoxFillProgress();
  // Well before the fill sound at 4 s and the opening at about 7 s, so the next load cuts the
  // win's box off.
  stepper.StepFor(2.0);
  const auto soundsBefore = Sounds();
  NewEvents();
  LoadGamePlay();
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(ui->totalLevelWins, 3);
  EXPECT_FALSE(Active(ui->hideGameObject[0]));
  // An owed box opens almost at once; it does not repeat the 7 s of waiting that follow a win.
  stepper.StepFor(0.1);
  EXPECT_TRUE(Active(ui->congratsPanel));
  stepper.StepFor(1.0);
  EXPECT_TRUE(Active(ui->randomPanel[0]));
  EXPECT_EQ(shop->getRandomItem.itemName, "steering");
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("RewardBoxOwed")) << "an opened box is not owed";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalLevelWins"), 3) << "the count waits for a win";
  EXPECT_EQ(engine::PlayerPrefs::GetInt("OfferPanel"), 1);
  stepper.StepFor(4.3);
  EXPECT_EQ(NewEvents(), Events{"level_2 _reward_panel_visit"});
  // The win's fill sound died with its scene; the reopened box only sounds its opening.
  auto sounds = Sounds();
  // The log only grows, so cutting off as many entries as there were before the reload leaves the
  // sounds made since.
  sounds.erase(sounds.begin(), sounds.begin() + static_cast<long>(soundsBefore.size()));
  EXPECT_EQ(sounds, std::vector<std::string>{AUDIO::BOXOPEN});
  EXPECT_EQ(ui->percentageBoxText->text(), "100%");

  LoadGamePlay();
  // Longer than a full opening takes, so a box opening a second time would be seen.
  stepper.StepFor(9.0);
  EXPECT_FALSE(Active(ui->congratsPanel));
  EXPECT_TRUE(NewEvents().empty());
  EXPECT_EQ(CountOf(Sounds(), AUDIO::BOXOPEN), 1);
  EXPECT_EQ(ui->percentageBoxText->text(), "100%") << "the opened box still shows full";
}

// After a box has opened, every menu shows it full until the next win starts it again.
TEST_F(MenuTest, AnOpenedBoxShowsFullUntilTheNextWin) {
  engine::PlayerPrefs::SetInt("TotalLevelWins", 2);
  LoadGamePlay();
  ui->BoxFillProgress();
  stepper.StepFor(9.0);
  ASSERT_TRUE(Active(ui->randomPanel[0]));
  const int buildsBefore = builds;

  // Two loads in a row, since the first could pass even if showing the full box used up the stored
  // state.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start + 1) + " after the opening");
    LoadGamePlay();
    stepper.StepFor(5.2);
    EXPECT_EQ(ui->totalLevelWins, 3);
    EXPECT_EQ(ui->percentageBoxText->text(), "100%");
    EXPECT_NEAR(ui->fillBarBox->fillAmount(), 1.0f, 1e-5f);
    stepper.StepFor(4.0);
    EXPECT_FALSE(Active(ui->congratsPanel)) << "it does not open again";
  }
  EXPECT_EQ(builds, buildsBefore + 2);

  ui->BoxFillProgress();
  // A count of 3 goes on to 1, so this win is already the first one of the next box.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalLevelWins"), 1);
  EXPECT_EQ(ui->percentageBoxText->text(), "0%") << "the win resets it";
  stepper.StepFor(5.2);
  EXPECT_EQ(ui->percentageBoxText->text(), "33%");
}

// A damaged box counter reads as the nearest sound count: below 0 an empty box, past 3 a full one.
TEST_F(MenuTest, ADamagedBoxCounterIsRepairedAtTheStart) {
  const struct {
    int32_t stored;
    int32_t repaired;
  } cases[] = {{-4, 0}, {40, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    engine::PlayerPrefs::SetInt("TotalLevelWins", c.stored);
    // Cleared in each round, so the single warning counted below belongs to this load.
    engine::Debug::ClearLines();
    LoadGamePlay();
    EXPECT_EQ(ui->totalLevelWins, c.repaired);
    EXPECT_EQ(engine::testing::WarningCount("\"TotalLevelWins\" is " + std::to_string(c.stored)),
              1);
    stepper.StepFor(5.0);
    EXPECT_EQ(ui->percentageBoxText->text(), c.repaired == 0 ? "0%" : "100%");
  }
}

TEST_F(MenuTest, ModeButtonsLogByTheModeBeforeTheClick) {
  engine::PlayerPrefs::SetInt("ClassicLevel", 6);
  engine::PlayerPrefs::SetInt("TimerLevel", 3);
  LoadGamePlay();
  NewEvents();
  ui->TimeTrialsLevels(1);
  ui->TimeTrialsLevels(1);
  EXPECT_TRUE(SaveStaticData::isTimeTrials);
  EXPECT_FALSE(Active(ui->selectedModeIMG[0]));
  EXPECT_TRUE(Active(ui->selectedModeIMG[1]));
  ui->TarnwickMenuClick(0);
  EXPECT_FALSE(SaveStaticData::isTimeTrials);
  EXPECT_TRUE(Active(ui->selectedModeIMG[0]));
  EXPECT_FALSE(Active(ui->selectedModeIMG[1]));
  ui->TimeTrialsLevels(7);  // no such highlight: all are hidden, nothing breaks
  EXPECT_FALSE(Active(ui->selectedModeIMG[0]));
  // The first challenge click comes in main mode and logs level 6, the second is already in
  // challenge mode and logs level 3 with "c_". The Tarnwick click logs the main level although
  // challenge mode was still on, and the last click finds main mode again. The extra parentheses
  // keep the commas of the list from splitting the macro's arguments.
  EXPECT_EQ(NewEvents(), (Events{"level_6_challenge_click", "c_level_3_challenge_click",
                                 "level_6_tarnwick_click", "level_6_challenge_click"}));
}

TEST_F(MenuTest, MenuButtonSlidesAndLinksOpenTheirPages) {
  engine::PlayerPrefs::SetInt("ClassicLevel", 6);
  LoadGamePlay();
  NewEvents();
  ui->MenuBTN_OutOfScene();
  stepper.StepFor(0.6);
  EXPECT_FLOAT_EQ(ui->menuBTN->anchoredPosition().x, -300.0f);
  // The panels slide apart first, and the main menu stays active until they are out, between 0.4 s
  // and 0.6 s. The button has come back to x 0 by 1.2 s.
  ui->MenuBTN_EnterScene();
  stepper.StepFor(0.4);
  EXPECT_TRUE(Active(ui->menuMain));
  stepper.StepFor(0.2);
  EXPECT_FLOAT_EQ(ui->gamesPanel->anchoredPosition().x, -500.0f);
  EXPECT_FLOAT_EQ(ui->menuPanel->anchoredPosition().x, 500.0f);
  EXPECT_FALSE(Active(ui->menuMain));
  stepper.StepFor(0.6);
  EXPECT_FLOAT_EQ(ui->menuBTN->anchoredPosition().x, 0.0f);
  ui->SettingClick();
  ui->ShopClick();
  EXPECT_EQ(NewEvents(),
            (Events{"level_6_home_click", "level_6_setting_click", "level_6_shop_click"}));

  // Clears the record of opened pages, so the two entries below come from these two calls.
  engine::Application::Reset();
  ui->RateUs();
  ui->Privacy();
  const auto opened = engine::Application::OpenedURLs();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0].url,
            engine::Settings::Current().storeListingPrefix + engine::Application::identifier());
  EXPECT_EQ(opened[1].url, engine::Settings::Current().privacyUrl);
}

TEST_F(MenuTest, CoinTextsShowTheStoredOrTheAnimatedBalance) {
  engine::PlayerPrefs::SetInt("TotalCash", 1200);
  LoadGamePlay();
  EXPECT_EQ(ui->totalCash[0]->text(), "1200");
  EXPECT_EQ(ui->totalCash[1]->text(), "1200");
  // Leaves a dead entry at the front of the list; the update has to pass over it and still reach
  // the second text.
  engine::DestroyImmediate(&ui->totalCash[0]->gameObject());
  ui->UpdateCash_UI(1250);
  EXPECT_EQ(ui->totalCash[1]->text(), "1250");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("TotalCash"), 1200) << "only the display moves";
  ui->UpdateCash_UI();
  EXPECT_EQ(ui->totalCash[1]->text(), "1200");
}

// A stored offer index past the offer panels, and a scene without a shop: the box still
// opens, flips its offer and breaks nothing.
TEST_F(MenuTest, BoxOpensWithMissingPanelsAndShop) {
  engine::PlayerPrefs::SetInt("TotalLevelWins", 2);
  engine::PlayerPrefs::SetInt("OfferPanel", 1);
  engine::Debug::ClearLines();
  LoadGamePlay();
  // Cut after the load, so the stored index 1 now points past the end. No panel shows, but the
  // item is still picked and the index still flips to 0.
  ui->randomPanel.resize(1);
  ui->BoxFillProgress();
  stepper.StepFor(8.2);
  EXPECT_EQ(shop->getRandomItem.itemName, "leftItem");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("OfferPanel"), 0);
  EXPECT_FALSE(Active(ui->randomPanel[0]));

  engine::PlayerPrefs::SetInt("TotalLevelWins", 2);
  // A new load brings back the full panel list. With the index now at 0, this box shows panel 0
  // and stores 1, even though the shop is destroyed before it opens.
  LoadGamePlay();
  engine::DestroyImmediate(&shop->gameObject());
  ui->BoxFillProgress();
  stepper.StepFor(9.0);
  EXPECT_TRUE(Active(ui->randomPanel[0]));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("OfferPanel"), 1);
  EXPECT_TRUE(engine::Debug::Contains("no Shop"));
}

}  // namespace
}  // namespace menu_test
