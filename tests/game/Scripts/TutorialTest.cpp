#include "game/Scripts/Tutorial.h"

#include <gtest/gtest.h>

#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Text.h"
#include "game/Scripts/GetLevelReference.h"
#include "game/Scripts/PrefsManager.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

// The hint bubble and the idle count of content's "GamePlay", the tutorial steps all done.
class TutorialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gameplaytest::ResetGameState();
    for (const char* key : {PrefsManager::FIRSTLEVEL_DONE, PrefsManager::SECONDLEVEL_DONE,
                            PrefsManager::THIRDLEVEL_DONE})
      engine::PlayerPrefs::SetInt(key, 1);
    ASSERT_TRUE(gameplaytest::StartGamePlay(stepper));
    ASSERT_TRUE(Tutorial::Instance);
  }

  bool BubbleShown() const {
    return Tutorial::Instance->dialogueText->transform().parent()->gameObject().activeSelf();
  }

  engine::testing::Stepper stepper{1.0 / 60.0};
};

// A counter past the level's last line shows nothing and says why.
TEST_F(TutorialTest, AHintLinePastTheEndShowsNothing) {
  Tutorial& tutorial = *Tutorial::Instance;
  tutorial.dialougeCounter = static_cast<int32_t>(GetLevelReference::Instance->dialouges.size());
  engine::Debug::ClearLines();
  tutorial.ShowDialogueBox();
  stepper.Step();
  EXPECT_FALSE(BubbleShown());
  EXPECT_TRUE(engine::Debug::Contains("Tutorial: the level has no hint line"));
}

// The pause and resume calls restart the idle count from zero; a pause set on the flag alone
// keeps the count it had.
TEST_F(TutorialTest, StopAndAgainRestartTheIdleCountAPauseOnTheFlagKeepsIt) {
  Tutorial& tutorial = *Tutorial::Instance;
  stepper.StepFor(5.0);
  ASSERT_GT(tutorial.timer, 1.5f);
  tutorial.StopDialougeShow_OnTimer();
  EXPECT_FLOAT_EQ(tutorial.timer, 0.0f);
  stepper.StepFor(1.0);
  EXPECT_FLOAT_EQ(tutorial.timer, 0.0f) << "stands still while stopped";
  tutorial.AgainDialougeShow_OnTimer();
  stepper.StepFor(1.0);
  EXPECT_NEAR(tutorial.timer, 1.0f, 0.05f);

  tutorial.stopDialouge = true;
  const float kept = tutorial.timer;
  stepper.StepFor(1.0);
  EXPECT_FLOAT_EQ(tutorial.timer, kept);
  tutorial.stopDialouge = false;
  stepper.StepFor(0.5);
  EXPECT_NEAR(tutorial.timer, kept + 0.5f, 0.05f);
}

}  // namespace
