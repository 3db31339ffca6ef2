/*
 * Checks when PedestrianWatch tells the driver to hold the car: for a walker in its way or about
 * to enter it, and for a red crossing light. The table of walkers places one figure at a time
 * relative to a turned car, while the signal tests change one scene between calls to the same
 * watch. The number passed to HoldsTheCar identifies the load, and a new number makes the watch
 * look up the walkers again.
 */
#include "app/PedestrianWatch.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/testing/Stepper.h"
#include "game/Scripts/AICharacter.h"
#include "packages/splines/SplineFollower.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Vector3;

// Where a walker is, seen from the car (x to its right, z ahead), which way it heads in
// degrees from the car's heading, whether it walks, and whether the driver must stand for it.
struct WalkerCase {
  const char* name;
  Vector3 offset;
  float heading;
  bool walking;
  bool holds;
};

void PrintTo(const WalkerCase& c, std::ostream* out) {
  *out << c.name;
}

class PedestrianWatchTest : public ::testing::TestWithParam<WalkerCase> {
 protected:
  PedestrianWatchTest() {
    car = &GameObject::Create("Car").transform();
    // The car heads along +x, so the case's frame is turned a quarter round.
    car->SetPosition({10.0f, 0.0f, 5.0f});
    // A turned car away from the origin tells car-relative positions from world ones, which would
    // agree if it stood unturned at the origin.
    car->SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
  }

  AICharacter& Walker(const WalkerCase& c) {
    auto& figure = GameObject::Create(c.name);
    figure.SetTag("Character");
    // The offset is in the car's frame: {5, 0, 10}, 5 to the right and 10 ahead, lands at {20, 0,
    // 0} in the world.
    figure.transform().SetPosition(car->TransformPoint(c.offset));
    // The heading is added to the car's own: -90 degrees on top of the car's 90 gives a world
    // heading of 0, which crosses the car's line from right to left.
    figure.transform().SetRotation(car->rotation() *
                                   engine::Quaternion::Euler(0.0f, c.heading, 0.0f));
    // The case's walking flag is carried by the follower's follow field; the figure does not
    // actually have to move.
    figure.AddComponent<splines::SplineFollower>().follow = c.walking;
    return figure.AddComponent<AICharacter>();
  }

  engine::testing::Stepper stepper{0.02};
  engine::Transform* car = nullptr;
  PedestrianWatch watch;
};

TEST_P(PedestrianWatchTest, StandsForAWalkerInTheWayOrAboutToStepIntoIt) {
  const WalkerCase& c = GetParam();
  Walker(c);
  stepper.Step();
  EXPECT_EQ(watch.HoldsTheCar(1, *car), c.holds);
}

// Several cases differ in little, to pin down one condition each. ComingFromTheRight and
// WaitingOnThePavement share place and heading, and walking alone decides. FarOut is the same walk
// begun at 7.5 instead of 5 to the side. On the line itself, a standing figure holds the car too.
INSTANTIATE_TEST_SUITE_P(
    Walkers, PedestrianWatchTest,
    ::testing::Values(WalkerCase{"OnTheLineAhead", {0.5f, 0.0f, 8.0f}, 90.0f, true, true},
                      WalkerCase{"StandingOnTheLine", {-1.0f, 0.0f, 6.0f}, 90.0f, false, true},
                      WalkerCase{"ComingFromTheRight", {5.0f, 0.0f, 10.0f}, -90.0f, true, true},
                      WalkerCase{"ComingFromTheLeft", {-6.5f, 0.0f, 4.0f}, 80.0f, true, true},
                      WalkerCase{"GoneByToTheRight", {3.0f, 0.0f, 6.0f}, 90.0f, true, false},
                      WalkerCase{"AlongTheVerge", {3.5f, 0.0f, 6.0f}, 180.0f, true, false},
                      WalkerCase{"WaitingOnThePavement", {5.0f, 0.0f, 10.0f}, -90.0f, false, false},
                      WalkerCase{"FarOut", {7.5f, 0.0f, 10.0f}, -90.0f, true, false},
                      WalkerCase{"Behind", {0.0f, 0.0f, -4.0f}, 90.0f, true, false},
                      WalkerCase{"FarAhead", {0.0f, 0.0f, 25.0f}, 90.0f, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PedestrianWatchSignalTest, StandsWhileTheCrossingsLightIsRed) {
  engine::testing::Stepper stepper{0.02};
  auto& car = GameObject::Create("Car").transform();
  auto& signal = GameObject::Create("CrossingSignal");
  auto& red = GameObject::Create("RedLight", &signal.transform());
  // The light is hidden when the watch first looks, and must still be noticed when it comes on
  // during the same load.
  red.SetActive(false);
  PedestrianWatch watch;
  EXPECT_FALSE(watch.HoldsTheCar(1, car));
  red.SetActive(true);
  EXPECT_TRUE(watch.HoldsTheCar(1, car));
  red.SetActive(false);
  EXPECT_FALSE(watch.HoldsTheCar(1, car)) << "green: on you go";
}

TEST(PedestrianWatchSignalTest, LooksAgainAtEachNewLoadAndForgetsGoneWalkers) {
  engine::testing::Stepper stepper{0.02};
  auto& car = GameObject::Create("Car").transform();
  auto& figure = GameObject::Create("Walker");
  figure.SetTag("Character");
  figure.transform().SetPosition({0.0f, 0.0f, 5.0f});
  // Left with its default follow value; the figure stands straight ahead of the car.
  figure.AddComponent<splines::SplineFollower>();
  figure.AddComponent<AICharacter>();
  stepper.Step();
  PedestrianWatch watch;
  EXPECT_TRUE(watch.HoldsTheCar(1, car));
  engine::Destroy(figure);
  // The watch has already seen this walker, so the call after this step checks that a remembered
  // one may disappear.
  stepper.Step();
  EXPECT_FALSE(watch.HoldsTheCar(1, car)) << "a destroyed walker is skipped";

  auto& next = GameObject::Create("NextWalker");
  next.SetTag("Character");
  next.transform().SetPosition({0.0f, 0.0f, 5.0f});
  next.AddComponent<AICharacter>();
  stepper.Step();
  EXPECT_FALSE(watch.HoldsTheCar(1, car)) << "the same load: not looked up again";
  // Only the load number differs from the call before, so it is what brings the new walker in.
  EXPECT_TRUE(watch.HoldsTheCar(2, car));
}

}  // namespace
}  // namespace app
