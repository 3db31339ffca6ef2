/*
 * Checks how named axes get from a component to the registry that is read by name. Stick ties the
 * two together: enabling it starts tracking its axis and disabling it stops, so the registry's
 * answers follow the component's state. The tests then cover shared names, renaming, destruction
 * and the event raised once a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Stepper.h"
#include "packages/touchaxis/Axis.h"
#include "packages/touchaxis/AxisRegistry.h"

namespace {

using engine::GameObject;
using touchaxis::AxisRegistry;

// Publishes its axis while enabled, as the on-screen controls do.
class Stick : public engine::Behaviour {
 public:
  explicit Stick(std::string axisName) : axis(std::move(axisName)) {}
  // The axis is handed its owner here, and StopTracking has to undo this on every disable, or the
  // name would stay published.
  void OnEnable() override { axis.StartTracking(*this); }
  void OnDisable() override { axis.StopTracking(); }
  touchaxis::Axis axis;
};

class AxisRegistryTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{1.0 / 60.0};
};

TEST_F(AxisRegistryTest, AnAxisIsPublishedOnlyWhileItsComponentIsEnabled) {
  auto& stick = GameObject::Create("Wheel").AddComponent<Stick>("Horizontal");
  stick.axis.SetValue(0.4f);
  EXPECT_TRUE(AxisRegistry::IsPublished("Horizontal"));
  EXPECT_FLOAT_EQ(AxisRegistry::Get("Horizontal"), 0.4f);

  stick.SetEnabled(false);
  EXPECT_FALSE(AxisRegistry::IsPublished("Horizontal"));
  EXPECT_FLOAT_EQ(AxisRegistry::Get("Horizontal"), 0.0f);
  // The axis still stores the value while unpublished; reading by name gives 0 until it is enabled
  // again.
  stick.axis.SetValue(0.9f);
  EXPECT_FLOAT_EQ(AxisRegistry::Get("Horizontal"), 0.0f);

  stick.SetEnabled(true);
  EXPECT_FLOAT_EQ(AxisRegistry::Get("Horizontal"), 0.9f) << "published again with its value";
  // Deactivating the object has the same effect as disabling the component.
  stick.gameObject().SetActive(false);
  EXPECT_FALSE(AxisRegistry::IsPublished("Horizontal"));
}

TEST_F(AxisRegistryTest, SeveralControlsPublishSideBySide) {
  auto& steer = GameObject::Create("Wheel").AddComponent<Stick>("Horizontal");
  auto& pedal = GameObject::Create("Pedal").AddComponent<Stick>("Vertical");
  steer.axis.SetValue(-0.5f);
  pedal.axis.SetValue(1.0f);
  EXPECT_FLOAT_EQ(AxisRegistry::Get("Horizontal"), -0.5f);
  EXPECT_FLOAT_EQ(AxisRegistry::Get("Vertical"), 1.0f);

  // Two on one name: the one pushed farther wins, so a resting one hides nothing.
  auto& spare = GameObject::Create("Spare").AddComponent<Stick>("Horizontal");
  // The comparison is by distance from zero, not by value: the new stick rests at 0, which is
  // greater than -0.5 but less far pushed.
  EXPECT_FLOAT_EQ(AxisRegistry::Get("Horizontal"), -0.5f);
  spare.axis.SetValue(0.75f);
  EXPECT_FLOAT_EQ(AxisRegistry::Get("Horizontal"), 0.75f);

  // Renaming a tracked axis moves it at once. "Horizontal" falls back to the wheel's -0.5, and
  // under "Vertical" the pedal's 1 beats the 0.75 that arrives.
  spare.axis.SetName("Vertical");
  EXPECT_FLOAT_EQ(AxisRegistry::Get("Horizontal"), -0.5f);
  EXPECT_FLOAT_EQ(AxisRegistry::Get("Vertical"), 1.0f);
}

TEST_F(AxisRegistryTest, ADestroyedOwnerPublishesNothing) {
  auto& stick = GameObject::Create("Wheel").AddComponent<Stick>("Horizontal");
  stick.axis.SetValue(1.0f);
  engine::Destroy(stick.gameObject());
  EXPECT_TRUE(AxisRegistry::IsPublished("Horizontal")) << "until the end of the frame";
  stepper.Step();
  EXPECT_FALSE(AxisRegistry::IsPublished("Horizontal"));
  EXPECT_FLOAT_EQ(AxisRegistry::Get("Horizontal"), 0.0f);
}

TEST_F(AxisRegistryTest, TheUpdateEventFiresOncePerFrame) {
  int calls = 0;
  auto& owner = GameObject::Create("Owner");
  // The listener is bound to the owner, so destroying the owner ends it with no explicit removal.
  AxisRegistry::OnUpdate().AddListener(owner, [&] { ++calls; });
  stepper.Step(3);
  EXPECT_EQ(calls, 3);
  engine::Destroy(owner);
  stepper.Step(2);
  // Three frames before the destroy plus the one in which it takes effect; the second later frame
  // adds nothing.
  EXPECT_EQ(calls, 4) << "the frame of the destroy still runs it";
}

}  // namespace
