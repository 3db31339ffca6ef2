/*
 * Drives simulated fingers and axes through the engine's frame loop and checks what game code
 * would read back. Finger actions are queued by the simulator and take effect only when the
 * stepper runs a frame, while axis values set directly can be read at once. Touches, axes, the
 * queue and the multi-touch switch are shared static state, which a new stepper starts afresh.
 * Misuse is checked through logged lines, so the fixture clears the log before each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/platform/Debug.h"
#include "engine/testing/Stepper.h"

namespace {

using engine::Input;
using engine::InputSimulator;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public ::testing::Test {
 protected:
  // Runs after the stepper has been built, so messages logged during its construction are dropped
  // too and later searches match only this test's lines.
  void SetUp() override { engine::Debug::ClearLines(); }

  // Keeps the order of the touch list, so a test can compare the phases of several fingers at
  // once.
  std::vector<TouchPhase> Phases() {
    std::vector<TouchPhase> out;
    for (const auto& t : Input::touches()) out.push_back(t.phase);
    return out;
  }

  engine::testing::Stepper stepper{1.0 / 60.0};
};

TEST_F(InputTest, AFingerGoesThroughItsPhasesOneQueuedActionPerFrame) {
  InputSimulator::Press(3, {100, 200});
  InputSimulator::Move(3, {130, 180});
  // Moving to the same spot still uses up a frame. It gives the Stationary phase with a zero
  // delta.
  InputSimulator::Move(3, {130, 180});
  InputSimulator::Release(3);
  EXPECT_EQ(Input::touchCount(), 0) << "nothing before the next input phase";
  EXPECT_EQ(InputSimulator::pendingCount(), 4u);

  struct Expected {
    TouchPhase phase;
    Vector2 position, delta;
  };
  // The delta is measured from the previous frame: (130 - 100, 180 - 200) = (30, -20). The release
  // carries no position, so the finger ends where it last was.
  const std::vector<Expected> frames{{TouchPhase::Began, {100, 200}, {0, 0}},
                                     {TouchPhase::Moved, {130, 180}, {30, -20}},
                                     {TouchPhase::Stationary, {130, 180}, {0, 0}},
                                     {TouchPhase::Ended, {130, 180}, {0, 0}}};
  for (const Expected& e : frames) {
    stepper.Step();
    // Stops the test here if the list is empty, since reading index 0 would then only give a
    // placeholder touch.
    ASSERT_EQ(Input::touchCount(), 1);
    const engine::Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, e.phase);
    EXPECT_EQ(t.position, e.position);
    EXPECT_EQ(t.deltaPosition, e.delta);
  }
  stepper.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ComponentsSeeTheTouchesOfTheFrameInUpdate) {
  struct Reader : engine::Behaviour {
    void Update() override { seen.push_back(Input::touchCount()); }
    std::vector<int> seen;
  };
  auto& reader = engine::GameObject::Create("Reader").AddComponent<Reader>();
  InputSimulator::Tap(0, {10, 10});
  stepper.Step(3);
  // A tap takes two frames, one for going down and one for lifting, and the third is empty. Seeing
  // 1 in the first Update also shows that input is processed before components run.
  EXPECT_EQ(reader.seen, (std::vector<int>{1, 1, 0}));
}

TEST_F(InputTest, FingersActSideBySideInTheOrderTheyWentDown) {
  InputSimulator::Press(7, {10, 10});
  InputSimulator::Press(2, {20, 20});
  stepper.Step();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).fingerId, 2);
  InputSimulator::Release(7);
  InputSimulator::Move(2, {25, 20});
  // The limit of one action per frame holds for each finger separately, so both actions land in
  // this step.
  stepper.Step();
  EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Ended, TouchPhase::Moved}));
  stepper.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  // Once finger 7 is gone, finger 2 moves down to index 0. Code that follows a finger must match
  // its id, not its index.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
}

TEST_F(InputTest, WithMultiTouchOffOnlyTheFirstFingerIsDelivered) {
  Input::SetMultiTouchEnabled(false);
  InputSimulator::Press(0, {10, 10});
  InputSimulator::Press(1, {500, 500});
  stepper.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);

  // The second finger stays unseen for its whole life, even once the first has lifted.
  InputSimulator::Release(0);
  InputSimulator::Move(1, {520, 500});
  // The first of these frames delivers the end of finger 0 and the second has nothing to show.
  stepper.Step(2);
  EXPECT_EQ(Input::touchCount(), 0);
  InputSimulator::Release(1);
  InputSimulator::Press(2, {30, 30});
  // Finger 1 was never delivered, so its release makes no touch and finger 2 can begin in the same
  // frame.
  stepper.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);

  // On, a second finger is delivered; switching off again cancels it.
  Input::SetMultiTouchEnabled(true);
  InputSimulator::Press(3, {40, 40});
  stepper.Step();
  EXPECT_EQ(Input::touchCount(), 2);
  Input::SetMultiTouchEnabled(false);
  stepper.Step();
  EXPECT_EQ(Phases(), (std::vector<TouchPhase>{TouchPhase::Stationary, TouchPhase::Canceled}));
  // Finger 3 is still physically down but stays cancelled, so this move must not bring it back.
  // The one touch counted below is finger 2.
  InputSimulator::Move(3, {90, 90});
  stepper.Step(2);
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, WithMultiTouchOffAFingerDownAsTheFirstLiftsWaitsAFrame) {
  Input::SetMultiTouchEnabled(false);
  InputSimulator::Press(0, {10, 10});
  stepper.Step();
  InputSimulator::Release(0);
  InputSimulator::Press(1, {500, 500});
  InputSimulator::Move(1, {520, 500});
  // Finger 0 uses this frame for its Ended touch, so the press of finger 1 is held back. Its move
  // then follows a frame after the press, which keeps Began before Moved.
  stepper.Step();
  ASSERT_EQ(Input::touchCount(), 1) << "never two touches in one frame";
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  stepper.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  stepper.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(520, 500));
}

TEST_F(InputTest, MouseAxesFollowTheDragForOneFrameAndReturnToZero) {
  InputSimulator::Press(0, {100, 100});
  InputSimulator::Move(0, {150, 80});
  stepper.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  stepper.Step();
  // The drag from (100, 100) to (150, 80) is 50 px right and 20 px in negative y. The press frame
  // before it gave 0 because there was no earlier position to measure from.
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 50.0f * Input::kMouseAxisPerPixel);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -20.0f * Input::kMouseAxisPerPixel);
  EXPECT_EQ(Input::mousePosition(), Vector2(150, 80));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  stepper.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.0f);

  // Lifting at a new position still counts as movement: 160 - 150 = 10 px reads as 1.0, or 0.1 per
  // pixel.
  InputSimulator::Release(0, {160, 80});
  stepper.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f) << "the last 10 px before lifting";
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  stepper.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::mousePosition(), Vector2(160, 80)) << "kept after the finger lifts";
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputTest, KeyboardAxesHoldWhatWasSet) {
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 0.0f);
  InputSimulator::SetAxis("Horizontal", -0.5f);
  InputSimulator::SetAxis("Vertical", 3.0f);
  // No frame has run yet, so a set axis is readable at once. The 3.0 given to the other axis is
  // cut to 1.0 with a warning.
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -0.5f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1.0f);
  EXPECT_TRUE(engine::Debug::Contains("clamped"));
  stepper.Step(5);
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -0.5f);

  InputSimulator::SetAxis("Mouse X", 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_TRUE(engine::Debug::Contains("follows the fingers"));
}

TEST(InputResetTest, AResetForgetsTouchesAxesAndTheMultiTouchSwitch) {
  {
    // The scope ends this stepper before the next one is built. The move is left queued on
    // purpose, so that the later step would show it if the queue survived.
    engine::testing::Stepper earlier;
    Input::SetMultiTouchEnabled(false);
    InputSimulator::SetAxis("Vertical", 1.0f);
    InputSimulator::Press(0, {1, 1});
    earlier.Step();
    InputSimulator::Move(0, {2, 2});
  }
  engine::testing::Stepper later;
  later.Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(InputSimulator::pendingCount(), 0u);
  EXPECT_TRUE(Input::multiTouchEnabled());
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
}

TEST_F(InputTest, MisusesWarnAndChangeNothing) {
  // With no touches, a placeholder with finger id -1 comes back and the bad index is logged.
  EXPECT_EQ(Input::GetTouch(0).fingerId, -1);
  EXPECT_TRUE(engine::Debug::Contains("GetTouch(0)"));

  InputSimulator::Move(4, {1, 1});
  InputSimulator::Release(5);
  InputSimulator::Press(6, {1, 1});
  stepper.Step();
  // The finger is already down at (1, 1), so the second press is refused and its position must not
  // leak into the touch.
  InputSimulator::Press(6, {2, 2});
  stepper.Step();
  EXPECT_TRUE(engine::Debug::Contains("finger 4 is not down"));
  EXPECT_TRUE(engine::Debug::Contains("finger 5 is not down"));
  EXPECT_TRUE(engine::Debug::Contains("finger 6 is already down"));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(1, 1));

  // Starts the log from empty so that the line count below covers just the two axis reads.
  engine::Debug::ClearLines();
  EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(engine::Debug::Lines().size(), 1u) << "one warning per unknown axis";

  // The queue was drained by the steps above, so a count of 0 means the NaN position was rejected
  // on entry.
  InputSimulator::Press(8, {std::numeric_limits<float>::quiet_NaN(), 0});
  EXPECT_EQ(InputSimulator::pendingCount(), 0u);
}

}  // namespace
