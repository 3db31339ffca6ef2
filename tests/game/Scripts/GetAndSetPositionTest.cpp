/*
 * Checks that a component copies another transform's world position onto its own object each frame
 * and leaves the rotation alone. Frames advance only through Step(), so a moved holder shows on
 * the pinned object after the next step. The second test covers a holder that is destroyed and one
 * that was never set.
 */
#include "game/Scripts/GetAndSetPosition.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/testing/Stepper.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

bool Near(Vector3 a, Vector3 b) {
  return Vector3::Distance(a, b) < 1e-4f;
}

TEST(GetAndSetPositionTest, FollowsTheHolderEveryFrameAndKeepsItsOwnRotation) {
  engine::testing::Stepper stepper{1.0 / 16.0};
  // The holder is a child of a turning, moving parent: its world position is what counts.
  auto& carrier = GameObject::Create("Carrier");
  auto& holder = GameObject::Create("Holder", &carrier.transform());
  // The offset swings round as the carrier turns, so copying the local position or the carrier's
  // own position would fail the check.
  holder.transform().SetLocalPosition({0, 1, 2});
  auto& pinned = GameObject::Create("Pinned");
  const Quaternion own = Quaternion::Euler(0, 45, 0);
  pinned.transform().SetRotation(own);
  auto& pin = pinned.AddComponent<GetAndSetPosition>();
  pin.positionHolder = &holder.transform();

  for (int frame = 1; frame <= 4; ++frame) {
    carrier.transform().SetPosition({static_cast<float>(frame), 0, 0});
    carrier.transform().SetRotation(Quaternion::Euler(0, 90.0f * frame, 0));
    stepper.Step();
    EXPECT_TRUE(Near(pinned.transform().position(), holder.transform().position())) << frame;
    // A dot product near 1 means the same orientation, so the carrier's quarter turns must not
    // reach the pinned object.
    EXPECT_GT(Quaternion::Dot(pinned.transform().rotation(), own), 0.99999f) << frame;
  }
}

TEST(GetAndSetPositionTest, StaysWhereItIsWithoutAHolder) {
  engine::testing::Stepper stepper{1.0 / 16.0};
  auto& holder = GameObject::Create("Holder");
  holder.transform().SetPosition({3, 0, 3});
  auto& pinned = GameObject::Create("Pinned");
  auto& pin = pinned.AddComponent<GetAndSetPosition>();
  pin.positionHolder = &holder.transform();
  stepper.Step();
  // The step before has already brought the pinned object to (3, 0, 3), the place it must now
  // keep.
  engine::Destroy(&holder);
  stepper.Step(3);
  EXPECT_TRUE(Near(pinned.transform().position(), {3, 0, 3}));

  auto& unset = GameObject::Create("Unset");
  unset.transform().SetPosition({-1, 2, 0});
  unset.AddComponent<GetAndSetPosition>();
  stepper.Step(2);
  EXPECT_TRUE(Near(unset.transform().position(), {-1, 2, 0}));
}

}  // namespace
