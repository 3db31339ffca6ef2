/*
 * Drives simulated touches through a canvas to a drag listener and checks what arrives at the
 * component behind it. Dial writes each pointer call and each per-frame update into a shared
 * journal, so one comparison covers both the points and their order relative to the update. The
 * fixture builds the wheel with its listener, and the tests queue input, step frames and read the
 * journal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/platform/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "packages/touchaxis/AxisRegistry.h"
#include "packages/touchaxis/DragListener.h"
#include "packages/touchaxis/Draggable.h"

namespace {

using engine::GameObject;
using engine::InputSimulator;
using engine::Vector2;

// Shared by all tests in the file, so SetUp empties it before each one.
std::vector<std::string> journal;

std::string At(const char* what, Vector2 p) {
  // The cast cuts off fractions, which suits touches given in whole pixels.
  return std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "," +
         std::to_string(static_cast<int>(p.y));
}

// A control in the way the steering wheel is built: worked through a drag listener on its own
// object and stepped by the package's per-frame event while enabled.
class Dial : public engine::Behaviour, public touchaxis::Draggable {
 public:
  void OnPointerPress(engine::PointerEventData& d) override {
    journal.push_back(At("press", d.position));
  }
  void OnPointerDrag(engine::PointerEventData& d) override {
    journal.push_back(At("drag", d.position));
  }
  void OnPointerRelease(engine::PointerEventData& d) override {
    journal.push_back(At("release", d.position));
  }
  void OnEnable() override {
    // The id is kept because OnDisable needs it to remove this one listener. Without that removal,
    // enabling the dial again would journal two updates a frame.
    updateListener =
        touchaxis::AxisRegistry::OnUpdate().AddListener(*this, [] { journal.push_back("update"); });
  }
  void OnDisable() override { touchaxis::AxisRegistry::OnUpdate().RemoveListener(updateListener); }

 private:
  engine::Event<>::ListenerId updateListener = 0;
};

class DragListenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    engine::Debug::ClearLines();
    // Makes 540,960 the middle of the screen, the point where the tests press. TearDown undoes it,
    // as the resolution is global.
    engine::Screen::SetResolution(1080, 1920);
    auto& canvas = GameObject::CreateWith<engine::RectTransform>("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& wheelObject = GameObject::CreateWith<engine::RectTransform>("Wheel", &canvas.transform());
    static_cast<engine::RectTransform&>(wheelObject.transform()).SetSizeDelta({300, 300});
    wheelObject.AddComponent<engine::Image>();
    dial = &wheelObject.AddComponent<Dial>();
    listener = &wheelObject.AddComponent<touchaxis::DragListener>();
    // Set last, since the dial has to exist before it can be named as the listener.
    listener->SetListener(*dial);
  }
  void TearDown() override { engine::Screen::Reset(); }

  engine::testing::Stepper stepper{1.0 / 60.0};
  Dial* dial = nullptr;
  touchaxis::DragListener* listener = nullptr;
};

TEST_F(DragListenerTest, PressDragsAndReleaseReachTheListenerWithTheirPointsEachBeforeTheUpdate) {
  // Two-pixel steps: the drags follow the finger without a threshold.
  InputSimulator::Drag(0, {540, 960}, {546, 960}, 3);
  InputSimulator::Move(0, {1000, 100});  // queued after the release: the finger is up by then
  // One frame for the press, three for the drags, one for the release and one for the queued move,
  // which leaves just an update.
  stepper.Step(6);
  EXPECT_EQ(journal, (std::vector<std::string>{"press 540,960", "update", "drag 542,960", "update",
                                               "drag 544,960", "update", "drag 546,960", "update",
                                               "release 546,960", "update", "update"}));

  // The drags and the release follow the finger off the wheel.
  journal.clear();
  // The single step lands far outside the wheel, yet the drag still goes to the control where the
  // press began.
  InputSimulator::Drag(0, {600, 960}, {1000, 100}, 1);
  stepper.Step(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"press 600,960", "update", "drag 1000,100", "update",
                                               "release 1000,100", "update"}));
}

TEST_F(DragListenerTest, ADisabledListenerHearsNothing) {
  dial->SetEnabled(false);
  InputSimulator::Drag(0, {540, 960}, {560, 960}, 1);
  stepper.Step(3);
  // Not even an update is noted, because disabling the dial also removed its per-frame listener.
  EXPECT_TRUE(journal.empty());

  dial->SetEnabled(true);
  // Enabled first, so the silence below comes from the destruction and not from the disabled
  // state. The dial pointer is dangling from here on.
  engine::DestroyImmediate(dial);
  InputSimulator::Tap(0, {540, 960});
  stepper.Step(2);
  EXPECT_TRUE(journal.empty());
}

TEST_F(DragListenerTest, OnlyADraggableCanListen) {
  auto& plain = GameObject::Create("Plain").AddComponent<engine::Behaviour>();
  // Any behaviour compiles as an argument, so the interface is checked at run time; a refusal is
  // logged and leaves the listener as it was.
  listener->SetListener(plain);
  EXPECT_TRUE(engine::Debug::Contains("does not implement Draggable"));
  EXPECT_EQ(listener->listener().get(), dial) << "the old listener stays";
}

}  // namespace
