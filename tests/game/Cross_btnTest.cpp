/*
 * Checks that a close button stays hidden and dead for its first three seconds of game time after
 * each showing, and then appears and takes taps. The fixture builds the button inactive, so a
 * test's first Show starts the delay. Time is then stepped to chosen moments, and simulated taps
 * are counted through the button's click listener.
 */
#include "game/Cross_btn.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// A close button on a canvas, shown at the start of each test.
class CrossBtnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& canvas = engine::GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& object =
        engine::GameObject::CreateWith<engine::RectTransform>("Close", &canvas.transform());
    // Switched off before Cross_btn is added, so that its delay starts with Show and not during
    // the setup.
    object.SetActive(false);
    auto& rect = static_cast<engine::RectTransform&>(object.transform());
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta({200.0f, 100.0f});
    image = &object.AddComponent<engine::Image>();
    button = &object.AddComponent<engine::Button>();
    button->onClick.AddListener(object, [this] { ++clicks; });
    object.AddComponent<Cross_btn>();
    close = &object;
    stepper.Step();
  }

  void Show(bool shown) {
    close->SetActive(shown);
    stepper.Step();
  }

  // Steps until `seconds` of game time have passed since `since`.
  void StepTo(double since, double seconds) {
    stepper.StepUntil([&] { return engine::Time::State().time - since >= seconds; }, 60.0);
  }

  // A finger on the button; true when it clicked.
  bool Tap() {
    // Two frames let the simulated touch reach the button; comparing counts makes the result hold
    // for this tap alone.
    const int before = clicks;
    auto& rect = static_cast<engine::RectTransform&>(close->transform());
    engine::InputSimulator::Tap(0, rect.screenRect().center());
    stepper.Step(2);
    return clicks > before;
  }

  double Now() const { return engine::Time::State().time; }

  engine::testing::Stepper stepper{0.02};
  engine::GameObject* close = nullptr;
  engine::Image* image = nullptr;
  engine::Button* button = nullptr;
  int clicks = 0;
};

TEST_F(CrossBtnTest, TheButtonCannotBePressedDuringItsFirstThreeSeconds) {
  Show(true);
  // Show has already stepped one frame, so the moment of showing lies one frame back.
  const double shownAt = Now() - stepper.frameTime();
  EXPECT_FALSE(image->enabled());
  EXPECT_FALSE(button->interactable());
  // The tap takes two frames of 0.02 s and so ends at about 2.84 s, still inside the delay.
  StepTo(shownAt, 2.8);
  EXPECT_FALSE(Tap());
  StepTo(shownAt, 3.0);
  EXPECT_TRUE(image->enabled());
  EXPECT_TRUE(button->interactable());
  EXPECT_TRUE(Tap());
}

TEST_F(CrossBtnTest, TheDelayCountsGameTime) {
  engine::Time::SetTimeScale(0.0f);
  Show(true);
  // Frames go on for 10 s while game time stays at zero speed, so a delay counted on real time
  // would have run out here.
  stepper.StepFor(10.0);
  EXPECT_FALSE(button->interactable()) << "game time stands still";
  engine::Time::SetTimeScale(1.0f);
  stepper.StepFor(3.1);
  EXPECT_TRUE(button->interactable());
}

// Hidden at 2 s and shown again at 2.5 s, the button waits a whole 3 s from the new showing;
// the delay left from the first showing does not carry over.
TEST_F(CrossBtnTest, EveryShowingWaitsItsWholeDelay) {
  Show(true);
  const double firstShown = Now() - stepper.frameTime();
  StepTo(firstShown, 2.0);
  Show(false);
  StepTo(firstShown, 2.5);
  Show(true);
  const double shownAgain = Now() - stepper.frameTime();
  // 3.2 s after the first showing is only about 0.7 s after the second, so a call left over from
  // the first would show up here.
  StepTo(firstShown, 3.2);
  EXPECT_FALSE(button->interactable()) << "the first showing's call was cancelled";
  StepTo(shownAgain, 2.9);
  EXPECT_FALSE(Tap());
  StepTo(shownAgain, 3.0);
  EXPECT_TRUE(Tap());
}

TEST_F(CrossBtnTest, CallingItEarlyShowsTheButtonAtOnceAndOnlyOnce) {
  Show(true);
  close->GetComponent<Cross_btn>()->activebtn();
  EXPECT_TRUE(button->interactable());
  // The early call must also cancel the pending one, or it would run a second time when the delay
  // ends.
  EXPECT_FALSE(close->GetComponent<Cross_btn>()->IsInvoking());
}

}  // namespace
