/*
 * Checks that ChainPoint, which keeps work between calls, gives the same bytes as
 * Transform::TransformPoint computed afresh. Dashboard builds a chain of four transforms plus one
 * outsider. A Change then alters a link, the chain's shape or the point itself, and both answers
 * are compared again. A stale kept step therefore shows up as a mismatch. A separate test moves
 * one ChainPoint between different starting transforms.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ChainPoint.h"
#include "engine/testing/Stepper.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

// Compares bytes, so 0 and -0 count as different, and so does a difference in the last bit.
bool SameBits(Vector3 a, Vector3 b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// A point on the lowest of four transforms (Car/Cockpit/Housing/Button), as a trigger on a
// vehicle's dashboard sits.
struct Dashboard {
  // These are references into the created objects; the struct does not own them.
  Transform& car = GameObject::Create("Car").transform();
  Transform& cockpit = GameObject::Create("Cockpit").transform();
  Transform& housing = GameObject::Create("Housing").transform();
  Transform& button = GameObject::Create("Button").transform();
  Transform& other = GameObject::Create("Other").transform();

  Dashboard() {
    other.SetPosition({-3, 1, 2});
    other.SetRotation(Quaternion::Euler(10, 20, 30));
    // The chain is linked before the poses are set, so the local values further down are relative
    // to the final parents.
    cockpit.SetParent(&car);
    housing.SetParent(&cockpit);
    button.SetParent(&housing);
    car.SetPosition({5.3f, 0.7f, -12.1f});
    car.SetRotation(Quaternion::Euler(3, 47, -2));
    // An uneven scale above a child turned about x makes the order of the steps matter: turning
    // and then scaling gives another point than scaling and then turning.
    car.SetLocalScale({1.1f, 0.9f, 1.3f});
    cockpit.SetLocalPosition({0.2f, 1.1f, 0.7f});
    cockpit.SetLocalRotation(Quaternion::Euler(-8, 0, 0));
    housing.SetLocalPosition({-0.31f, 0.05f, 0.4f});
    housing.SetLocalScale({0.5f, 0.5f, 0.5f});
    button.SetLocalPosition({0.01f, 0.02f, 0.03f});
    button.SetLocalRotation(Quaternion::Euler(0, 15, 5));
  }
};

// The function gets the scene and the point by reference and runs three times in a row, so it has
// to make sense when repeated on its own result.
struct Change {
  std::string name;
  std::function<void(Dashboard&, Vector3&)> apply;
};

void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

class ChainPointTest : public ::testing::TestWithParam<Change> {
 protected:
  // Declared before the dashboard, so it is constructed before the objects are created and
  // destroyed after the dashboard.
  engine::testing::Stepper stepper;
  Dashboard d;
};

// Carried once, changed, carried again: the kept steps must never hide the change.
TEST_P(ChainPointTest, AnswersWhatTransformPointAnswersAfterTheChange) {
  engine::ChainPoint carried;
  Vector3 point{0.25f, -0.5f, 0.125f};
  // Besides checking the first answer, this fills the memo; without it the first change would meet
  // an empty one and prove nothing about stale steps.
  ASSERT_TRUE(SameBits(carried.Carry(d.button, point), d.button.TransformPoint(point)));
  for (int round = 0; round < 3; ++round) {
    GetParam().apply(d, point);
    EXPECT_TRUE(SameBits(carried.Carry(d.button, point), d.button.TransformPoint(point)))
        << "round " << round;
    // Asked again with nothing changed in between.
    EXPECT_TRUE(SameBits(carried.Carry(d.button, point), d.button.TransformPoint(point)))
        << "round " << round << ", again";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChainPointTest,
    ::testing::Values(
        Change{"Nothing", [](Dashboard&, Vector3&) {}},
        Change{"TopMoves",
               [](Dashboard& d, Vector3&) {
                 d.car.SetPosition(d.car.position() + Vector3{0.3f, 0.01f, 0.7f});
                 d.car.SetRotation(Quaternion::Euler(0, 2, 0) * d.car.rotation());
               }},
        Change{"TopScales",
               [](Dashboard& d, Vector3&) { d.car.SetLocalScale(d.car.localScale() * 1.5f); }},
        Change{"MiddleTurns",
               [](Dashboard& d, Vector3&) {
                 d.cockpit.SetLocalRotation(Quaternion::Euler(1, 0, 0) * d.cockpit.localRotation());
               }},
        Change{"BottomMoves",
               [](Dashboard& d, Vector3&) {
                 d.button.SetLocalPosition(d.button.localPosition() + Vector3{0, 0, 0.01f});
               }},
        Change{"PointMoves", [](Dashboard&, Vector3& p) { p.y += 0.0625f; }},
        Change{"MiddleLeavesForAnother",
               [](Dashboard& d, Vector3&) {
                 // Swaps back and forth: under Other in the first round, under Cockpit in the
                 // second, under Other again in the third. The memo thus also meets a parent it
                 // has seen before.
                 d.housing.SetParent(d.housing.parent() == &d.cockpit ? &d.other : &d.cockpit,
                                     false);
               }},
        Change{"ChainGrowsAtTheTop",
               [](Dashboard& d, Vector3&) {
                 // The first round puts a fifth transform above Car. Later rounds skip this and
                 // just raise Other, so a change in the newly joined top must be noticed as well.
                 if (!d.car.parent()) d.car.SetParent(&d.other, false);
                 d.other.SetPosition(d.other.position() + Vector3{0, 1, 0});
               }},
        Change{"ChainShortens",
               [](Dashboard& d, Vector3&) {
                 // Leaves Cockpit, Housing and Button as the chain. The move that follows is made
                 // on the new top, after Car has dropped out.
                 d.cockpit.SetParent(nullptr, true);
                 d.cockpit.SetPosition(d.cockpit.position() + Vector3{1, 0, 0});
               }}),
    [](const ::testing::TestParamInfo<Change>& info) { return info.param.name; });

// One memo asked about another start point starts over.
TEST(ChainPointStartTest, AnotherStartIsAnotherChain) {
  engine::testing::Stepper stepper;
  Dashboard d;
  engine::ChainPoint carried;
  const Vector3 point{1, 2, 3};
  // Fills the memo with Button's chain; the result itself is of no interest.
  carried.Carry(d.button, point);
  // Housing is itself a link of the chain just kept, so steps could be mistaken for shared ones;
  // Other, asked next, has no link in common with it.
  EXPECT_TRUE(SameBits(carried.Carry(d.housing, point), d.housing.TransformPoint(point)));
  EXPECT_TRUE(SameBits(carried.Carry(d.other, point), d.other.TransformPoint(point)));
  EXPECT_TRUE(SameBits(carried.Carry(d.button, point), d.button.TransformPoint(point)));
}

}  // namespace
