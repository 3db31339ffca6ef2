/*
 * Checks the countdown: how it formats time, when it runs and how it reports failure. The fixture
 * wires a Timer to the locator, through which it reaches the text and GameManager, and the tests
 * drive it in frames of 0.25 s. A test sets timeRemaining, steps once so that the first frame
 * shows it, then calls StartTimer and steps on. Failures are counted from the log.
 */
#include "game/Scripts/Timer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Debug.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/Scripts/GameManager.h"
#include "game/Scripts/Refrence.h"
#include "game/Scripts/UIManager.h"

namespace {

using engine::GameObject;

// The locator with its managers switched off (only the calls made on them run), the HUD's timer
// text inside its hidden panel, and the timer. Frames of a quarter second, exact in floats.
class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::PlayerPrefs::UseMemory();
    engine::Debug::ClearLines();
    auto& root = GameObject::Create("Refrence");
    // The locator and its managers are filled in before the Timer is added, so the Timer can find
    // them from its first frame on.
    auto& locator = root.AddComponent<Refrence>();
    game = &root.AddComponent<GameManager>();
    game->SetEnabled(false);
    auto& ui = root.AddComponent<UIManager>();
    ui.SetEnabled(false);
    locator.GameManager = game;
    locator.UIManager = &ui;
    panel = &GameObject::CreateWith<engine::RectTransform>("TimerPanel");
    auto& label = GameObject::CreateWith<engine::RectTransform>("TimerText", &panel->transform());
    text = &label.AddComponent<engine::Text>();
    ui.timerText = text;
    panel->SetActive(false);
    timer = &root.AddComponent<Timer>();
  }

  // How often GameManager.Failed has really run.
  static int Failures() {
    // The whole line has to equal "Failed", so other messages that contain the word do not count.
    // The clear in SetUp makes the count start at 0 for each test.
    int count = 0;
    for (const auto& line : engine::Debug::Lines())
      if (line.text == "Failed") ++count;
    return count;
  }

  engine::testing::Stepper stepper{0.25};
  GameManager* game = nullptr;
  GameObject* panel = nullptr;
  engine::Text* text = nullptr;
  Timer* timer = nullptr;
};

struct DisplayCase {
  float seconds;
  const char* shown;
};

TEST_F(TimerTest, TheDisplayIsWholeMinutesAndSecondsAndNeverNegative) {
  // Fractions are cut, not rounded: 119.5 becomes 119 s, which is 1 minute and 59 seconds.
  // Negative times show as zero, and minutes do not roll over into hours, so 3600 s reads 60:00.
  const DisplayCase cases[] = {{120.0f, "02:00"}, {119.5f, "01:59"}, {61.0f, "01:01"},
                               {59.99f, "00:59"}, {0.5f, "00:00"},   {0.0f, "00:00"},
                               {-0.3f, "00:00"},  {-75.0f, "00:00"}, {3600.0f, "60:00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    timer->DisplayTime(c.seconds);
    EXPECT_EQ(text->text(), c.shown);
  }
}

TEST_F(TimerTest, UntilStartedItShowsTheFullTimeAndNeverFails) {
  stepper.Step();
  EXPECT_EQ(text->text(), "02:00") << "the first frame shows the editor's time";
  // 200 s is longer than the full 120 s, so a timer that ran without being started would have
  // failed by now.
  stepper.StepFor(200.0);
  EXPECT_EQ(text->text(), "02:00");
  EXPECT_EQ(timer->timeRemaining, 120.0f);
  EXPECT_EQ(Failures(), 0);
}

TEST_F(TimerTest, ItCountsGameTimeAndFailsOnceTheFrameAfterItReachesZero) {
  timer->timeRemaining = 0.9f;
  stepper.Step();
  EXPECT_EQ(text->text(), "00:00");
  timer->StartTimer();
  // 0.65, 0.4, 0.15, then -0.1: the last step overshoots but the clock stops at zero.
  for (int frame = 1; frame <= 4; ++frame) {
    stepper.Step();
    SCOPED_TRACE(frame);
    EXPECT_EQ(text->text(), "00:00");
    EXPECT_EQ(Failures(), 0);
  }
  // The field itself keeps the overshoot of about -0.1; only the display is held at zero. The
  // failure comes one frame later, when the timer finds no time left.
  EXPECT_LT(timer->timeRemaining, 0.0f);
  stepper.Step();
  EXPECT_EQ(Failures(), 1);
  EXPECT_TRUE(game->isFailed);
  EXPECT_FALSE(timer->timerIsRunning);

  // Even when asked to run again, a finished countdown fails nothing more.
  game->isFailed = false;
  // isFailed was cleared just before, so a flag left over from the first failure cannot be what
  // prevents a second one.
  timer->StartTimer();
  stepper.Step(5);
  EXPECT_EQ(Failures(), 1);
  EXPECT_EQ(text->text(), "00:00");
}

TEST_F(TimerTest, NoTimeLeftAtTheStartFailsOnTheFirstFrame) {
  timer->timeRemaining = 0.0f;
  stepper.Step();
  timer->StartTimer();
  // StartTimer itself does not fail anything; the empty clock is noticed in the next frame.
  EXPECT_EQ(Failures(), 0);
  stepper.Step();
  EXPECT_EQ(Failures(), 1);
}

TEST_F(TimerTest, TheCountdownStandsStillWhileGameTimeDoes) {
  timer->timeRemaining = 61.0f;
  stepper.Step();
  timer->StartTimer();
  // Four frames of 0.25 s take exactly one second from 61, which leaves 60 and shows 01:00.
  stepper.Step(4);
  EXPECT_EQ(text->text(), "01:00");
  engine::Time::SetTimeScale(0.0f);
  stepper.Step();  // the new scale holds from the next frame
  // Read after the step above, because that frame may still have counted at the old scale.
  const float held = timer->timeRemaining;
  stepper.StepFor(30.0);
  EXPECT_EQ(timer->timeRemaining, held);
  engine::Time::SetTimeScale(1.0f);
  // Two steps are needed: the first still runs at scale 0 and the second counts again.
  stepper.Step(2);
  EXPECT_LT(timer->timeRemaining, held);
}

TEST_F(TimerTest, ShowTimerShowsThePanelOfTheText) {
  timer->ShowTimer();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(text->gameObject().activeInHierarchy());
}

TEST_F(TimerTest, WithoutTheManagersItWarnsAndGoesOn) {
  // Only the locator's references are emptied. The objects live on, so panel and timer can still
  // be used below.
  Refrence::Instance->UIManager.reset();
  Refrence::Instance->GameManager.reset();
  timer->timeRemaining = 0.25f;
  stepper.Step();
  timer->StartTimer();
  timer->ShowTimer();
  // The first frame takes 0.25 down to 0 and the next finds no time left. The timer must then stop
  // itself even though there is no GameManager to tell.
  stepper.Step(3);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(engine::Debug::Contains("Timer: no timer text panel"));
  EXPECT_TRUE(engine::Debug::Contains("Timer: no GameManager"));
  EXPECT_FALSE(timer->timerIsRunning);
  EXPECT_EQ(Failures(), 0);
}

}  // namespace
