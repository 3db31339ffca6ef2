/*
 * Sends simulated touches through a camera to a box in the world and counts the presses and
 * releases that its handler receives. Input is followed by steps before the counters are read,
 * since delivery happens while the frames run.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/PointerHandler.h"

namespace {

// A 3-D push button, as the cockpit has them.
class PushButton : public engine::Behaviour, public engine::PointerHandler {
 public:
  // Asks for both events, as the test counts both.
  PushButton() : PointerHandler(engine::PointerEvent::Down | engine::PointerEvent::Up) {}
  int downs = 0;
  int ups = 0;
  void OnPointerDown(engine::PointerEventData&) override { ++downs; }
  void OnPointerUp(engine::PointerEventData&) override { ++ups; }
};

TEST(WorldPointerTest, APressThatNoWidgetTakesReachesTheColliderOnTheCameraRay) {
  engine::testing::Stepper stepper;
  auto& cameraObject = engine::GameObject::Create("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<engine::Camera>();
  auto& button = engine::GameObject::Create("Button");
  button.transform().SetPosition({0, 0, 5});
  button.AddComponent<engine::BoxCollider>();
  auto& push = button.AddComponent<PushButton>();
  stepper.Step(2);

  engine::InputSimulator::Press(0, {540, 960});
  stepper.Step(2);
  EXPECT_EQ(push.downs, 1);
  // The same pointer id as the press, but far from the button: the release is matched by pointer
  // and not by position.
  engine::InputSimulator::Release(0, {10, 10});
  stepper.Step(2);
  EXPECT_EQ(push.ups, 1) << "the release goes to the pressed object even off it";

  // A second pointer, so nothing held over from the first one can play a part.
  engine::InputSimulator::Press(1, {10, 10});
  stepper.Step(2);
  EXPECT_EQ(push.downs, 1) << "a press beside the button misses it";
}

}  // namespace
