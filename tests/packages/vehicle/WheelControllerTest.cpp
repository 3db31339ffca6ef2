/*
 * Checks the ray-cast wheels of a car: suspension, motor, brake, steering, and what each wheel
 * reports about the ground. The fixture puts a car on the ground and lets it settle for a second
 * before a test begins. Tests then drive it through the wheel settings or freeze the body as
 * kinematic, which holds the pose still so that hits can be compared exactly, with earlier ones or
 * with a ray cast by the test itself. Changes to wheels, mounts or colliders are read back after a
 * step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/testing/LogLines.h"
#include "engine/testing/Stepper.h"
#include "packages/vehicle/VehicleBody.h"
#include "packages/vehicle/WheelController.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/packages/vehicle/CarFixture.h"

namespace {

using engine::Vector3;

constexpr float kSpeedCap = 10.0f;

class WheelControllerTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};
  engine::GameObject& ground = physics_test::MakeGround();
  car_test::TestCar car = car_test::MakeCar();

  // One second is 50 steps, enough for the springs to come to rest; the tests rely on starting
  // from there.
  void SetUp() override { stepper.StepFor(1.0); }

  // Degrees from +z, positive towards +x: atan2 takes x first, so a forward of (1, 0, 0) reads 90.
  // The result wraps at 180.
  float Heading() const {
    const Vector3 f = car.object->transform().forward();
    return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
  }

  // Full throttle below the cap, none at or above it, as the drive controller does.
  void DriveFor(double seconds, float cap) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number loses no
    // step: 3.0 s at 0.02 s is 150 frames.
    const int frames = static_cast<int>(seconds / stepper.frameTime() + 0.5);
    for (int i = 0; i < frames; ++i) {
      car.Drive(car.vehicle->speed() < cap ? 1000.0f : 0.0f, 0.0f);
      stepper.Step();
    }
  }
};

TEST_F(WheelControllerTest, SettlesOnItsSpringsWithEveryWheelOnTheGround) {
  for (auto& w : car.wheels) {
    EXPECT_TRUE(w->isGrounded()) << w->gameObject().name();
    vehicle::WheelHit hit;
    ASSERT_TRUE(w->GetGroundHit(hit));
    // A quarter of 1200 * 9.81 is 2943, and the margin of 150 is about 5% of it, allowing for an
    // uneven share between the wheels.
    EXPECT_NEAR(hit.force, 1200.0f * 9.81f / 4.0f, 150.0f) << "a quarter of the weight each";
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_EQ(hit.collider.get(), ground.GetComponent<engine::Collider>());
  }
  EXPECT_NEAR(car.body->velocity().magnitude(), 0.0f, 0.01f);
  EXPECT_GT(car.object->transform().position().y, 0.0f) << "the shell rides above the road";
}

TEST_F(WheelControllerTest, ImpossibleWheelSizesFallBackToTheDefaultsWithOneWarning) {
  auto& wheel = *car.wheels[3];
  // The size is broken after the car has settled, so the check must also catch values written at
  // run time. Three steps with one warning show that the wheel's own radius is replaced, not
  // reported anew every step.
  wheel.radius = -0.35f;
  engine::Debug::ClearLines();
  stepper.Step(3);
  EXPECT_EQ(engine::testing::WarningCount("wheel"), 1);
  EXPECT_FLOAT_EQ(wheel.radius, vehicle::WheelController::kDefaultRadius);
  EXPECT_TRUE(wheel.isGrounded());
}

TEST_F(WheelControllerTest, MotorReachesTheCapAndBrakeStopsWithoutReversing) {
  // A trigger box across the road from z = 24 to 26, on the path of a car driving along +z. The
  // shell should enter it while the wheel rays pass through; a wheel that took it for ground would
  // lift the car.
  auto& zone = physics_test::MakeBox("Zone", {0, 0.5f, 25}, {20, 1, 2}, true);
  zone.AddComponent<physics_test::ContactLog>();
  std::vector<std::string> log;
  zone.GetComponent<physics_test::ContactLog>()->log = &log;
  const float rideHeight = car.object->transform().position().y;

  DriveFor(3.0, kSpeedCap);
  EXPECT_NEAR(car.vehicle->forwardSpeed(), kSpeedCap, 0.5f);
  EXPECT_NEAR(car.object->transform().position().x, 0.0f, 0.05f) << "straight ahead";
  EXPECT_NEAR(Heading(), 0.0f, 0.5f);
  // 10 / 0.35 is 28.6 radians per second, about 273 rpm, so 200 leaves room for slip and for speed
  // still settling around the cap.
  EXPECT_GT(car.wheels[0]->rpm(), 200.0f) << "10 units per second on a 0.35 wheel";

  DriveFor(1.0, kSpeedCap);
  EXPECT_EQ(log.front(), "Zone.TriggerEnter(Shell)") << "the shell drove into the zone";
  EXPECT_NEAR(car.object->transform().position().y, rideHeight, 0.05f)
      << "the wheels roll through the trigger";

  car.Drive(0.0f, 3000.0f);
  // Keeps the smallest signed forward speed, sampled on each step of the wait and once more after
  // the hold; a brake that overshoots would show as a negative value.
  float lowest = car.vehicle->forwardSpeed();
  ASSERT_TRUE(stepper.StepUntil(
      [&] {
        lowest = std::min(lowest, car.vehicle->forwardSpeed());
        return car.vehicle->speed() < 0.05f;
      },
      3.0));
  stepper.StepFor(1.0);
  lowest = std::min(lowest, car.vehicle->forwardSpeed());
  EXPECT_GT(lowest, -0.05f) << "the brake never pushes it back";
  EXPECT_LT(car.vehicle->speed(), 0.05f) << "and it holds";
}

TEST_F(WheelControllerTest, SteerAngleTurnsTheCarItsWay) {
  for (float steer : {20.0f, -20.0f}) {
    // Puts the car back at the start with no motion, so the second direction does not inherit the
    // first one's turn or speed.
    car.object->transform().SetPositionAndRotation({0, 0.1f, 0}, engine::Quaternion::identity());
    car.body->SetVelocity(Vector3::zero());
    car.body->SetAngularVelocity(Vector3::zero());
    car.Steer(steer);
    DriveFor(3.0, 5.0f);
    // The product is positive only when heading and steer share a sign, so one check serves both
    // directions: with steer at 20 or -20, passing 400 means more than 20 degrees that way.
    EXPECT_GT(Heading() * steer, 20.0f * 20.0f) << "positive steers right";
    EXPECT_GT(car.object->transform().position().x * steer, 0.0f);
    EXPECT_TRUE(car.wheels[0]->isGrounded());
    car.Steer(0.0f);
  }
}

TEST_F(WheelControllerTest, DisablingOneWheelChangesOnlyThatWheel) {
  // Held still, the other three wheels read exactly what they read before.
  car.body->SetIsKinematic(true);
  stepper.Step();
  std::vector<vehicle::WheelHit> before(4);
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(car.wheels[i]->GetGroundHit(before[i]));
  auto& left = *car.wheels[0];
  const float spin = left.rpm();
  left.SetEnabled(false);
  // Torque on the disabled wheel would change its rpm if it were still being stepped, so an
  // unchanged rpm proves it is skipped.
  left.motorTorque = 1000.0f;
  stepper.Step(5);
  EXPECT_FALSE(left.isGrounded());
  vehicle::WheelHit hit;
  EXPECT_FALSE(left.GetGroundHit(hit));
  EXPECT_EQ(left.rpm(), spin) << "a disabled wheel neither spins up nor touches";
  for (int i = 1; i < 4; ++i) {
    ASSERT_TRUE(car.wheels[i]->GetGroundHit(hit)) << i;
    EXPECT_EQ(hit.point, before[i].point) << i;
    EXPECT_EQ(hit.force, before[i].force) << i;
  }

  // Free again, the car leans onto the corner that lost its wheel.
  car.body->SetIsKinematic(false);
  stepper.StepFor(1.0);
  EXPECT_TRUE(car.wheels[1]->isGrounded());
  EXPECT_TRUE(car.wheels[2]->isGrounded());
  EXPECT_LT(left.transform().position().y, car.wheels[1]->transform().position().y - 0.05f);

  // The torque is cleared before the wheel comes back, or it would start driving the car while the
  // test waits for it to settle.
  left.motorTorque = 0.0f;
  left.SetEnabled(true);
  stepper.StepFor(1.0);
  for (auto& w : car.wheels) EXPECT_TRUE(w->isGrounded()) << w->gameObject().name();
}

// Each step's hit names what is under the wheel now, and only wheels switched on are stepped.
TEST_F(WheelControllerTest, TheGroundHitAndTheSteppedWheelsFollowEveryChange) {
  car.body->SetIsKinematic(true);
  auto* road = ground.GetComponent<engine::Collider>();
  // The plate fills y = 0 to 0.1 under all four wheels. The kinematic body does not rise with it,
  // so the rays simply meet the plate first and the road again once it is gone.
  auto& plate = physics_test::MakeBox("Plate", {0, 0.05f, 0}, {4, 0.1f, 6});
  auto* plateCollider = plate.GetComponent<engine::Collider>();
  // Returns null for a wheel without a hit, so a lost contact fails the comparison too.
  auto groundUnder = [&](int i) {
    vehicle::WheelHit hit;
    return car.wheels[i]->GetGroundHit(hit) ? hit.collider.get() : nullptr;
  };
  stepper.Step();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(groundUnder(i), plateCollider) << i;
  engine::Destroy(plate);
  stepper.Step(2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(groundUnder(i), road) << i << ": the plate has gone";

  auto& left = *car.wheels[0];
  left.gameObject().SetActive(false);
  left.motorTorque = 1000.0f;
  const float spin = left.rpm();
  stepper.Step(3);
  EXPECT_FALSE(left.isGrounded());
  EXPECT_EQ(left.rpm(), spin) << "a switched-off wheel is not stepped";
  EXPECT_EQ(groundUnder(1), road) << "the others still are";
  left.gameObject().SetActive(true);
  stepper.Step();
  EXPECT_EQ(groundUnder(0), road) << "stepped again";
}

// The wheel's ray leaves from its mount point as the mount's transform has it now, whatever
// was moved between the mount and the body.
TEST_F(WheelControllerTest, TheRayLeavesFromWhereTheMountIsNow) {
  car.body->SetIsKinematic(true);
  auto& wheel = *car.wheels[0];
  // Starts out holding no wheel; it only affects the ray once the mount is placed under it, in the
  // fourth change.
  auto& frame = engine::GameObject::Create("Frame", &car.object->transform());
  struct Change {
    std::string what;
    std::function<void()> apply;
  };
  // The changes build on one another, so their order matters: the frame can slide, turn and grow
  // the mount only while the mount is its child. The list begins with no change, which shows that
  // the comparison holds before anything moves.
  const Change changes[] = {
      {"nothing", [] {}},
      {"the mount slides out",
       [&] {
         wheel.transform().SetLocalPosition(wheel.transform().localPosition() +
                                            Vector3{0.2f, 0, 0});
       }},
      {"the centre moves",
       [&] {
         wheel.center = {0, 0.05f, 0.1f};
       }},
      {"a frame comes between", [&] { wheel.transform().SetParent(&frame.transform()); }},
      {"the frame slides",
       [&] {
         frame.transform().SetLocalPosition({0, 0.1f, 0.3f});
       }},
      {"the frame turns",
       [&] { frame.transform().SetLocalRotation(engine::Quaternion::Euler(5, 10, 0)); }},
      {"the frame grows",
       [&] {
         frame.transform().SetLocalScale({1.1f, 1, 1});
       }},
      {"the mount leaves the frame",
       [&] { wheel.transform().SetParent(&car.object->transform()); }},
  };
  for (const Change& c : changes) {
    c.apply();
    stepper.Step();
    const engine::Transform& mount = wheel.transform();
    engine::RaycastHit expected;
    // Repeats the wheel's cast by hand: from the centre in mount space, down the mount's own axis,
    // for suspension travel plus radius, skipping triggers and the car's own body. The points are
    // then compared exactly, so even a slightly stale origin fails.
    ASSERT_TRUE(engine::Physics::RaycastIgnoringBody(
        mount.TransformPoint(wheel.center), -mount.up(), expected,
        wheel.suspensionDistance + wheel.radius, engine::Physics::AllLayers,
        engine::QueryTriggerInteraction::Ignore, car.body.get()))
        << c.what;
    vehicle::WheelHit hit;
    ASSERT_TRUE(wheel.GetGroundHit(hit)) << c.what;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(hit.point[i], expected.point[i]) << c.what << " " << i;
  }
}

// The wheels' rays are cast together before any wheel pushes; each must still find what one
// ray of its own, cast in turn, finds: here a second car rides on the first one's roof (its
// pushes land on the body its rays meet), and one wheel moved across splits the cars' wheels.
TEST_F(WheelControllerTest, EveryWheelFindsWhatItsOwnRayFinds) {
  const car_test::TestCar top = car_test::MakeCar({0, 2.0f, 0.3f});
  // This wheel now belongs to the top car's body, so its ray must ignore that body and not the one
  // it was built on. The local position is set next, since the old one was meant for the other
  // parent.
  car.wheels[0]->transform().SetParent(&top.object->transform(), false);
  car.wheels[0]->transform().SetLocalPosition({-0.4f, 0.4f, 0.9f});
  std::vector<vehicle::WheelController*> wheels;
  // Both pointers need the same type for the list to be deduced; top is const, so car is viewed as
  // const as well.
  for (const car_test::TestCar* c : {&std::as_const(car), &top})
    for (const auto& w : c->wheels) wheels.push_back(w.get());
  int steps = 0;
  int onTheRoof = 0;
  // The comparison runs inside each physics step, after the wheels have cast and before the bodies
  // move, while the poses are still those the rays started from. A failed ASSERT leaves only this
  // call of the hook; the remaining steps still run.
  engine::Physics::AddStepHook(engine::Physics::StepStage::BeforeSimulation, "test.rays", [&] {
    ++steps;
    for (vehicle::WheelController* w : wheels) {
      const engine::Transform& mount = w->transform();
      engine::RaycastHit expected;
      const bool found = engine::Physics::RaycastIgnoringBody(
          mount.TransformPoint(w->center), -mount.up(), expected, w->suspensionDistance + w->radius,
          engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore,
          w->attachedRigidbody());
      ASSERT_EQ(w->isGrounded(), found) << w->gameObject().name() << " step " << steps;
      if (!found) continue;
      vehicle::WheelHit hit;
      ASSERT_TRUE(w->GetGroundHit(hit));
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hit.point[i], expected.point[i]) << w->gameObject().name() << " step " << steps;
        EXPECT_EQ(hit.normal[i], expected.normal[i]) << w->gameObject().name() << " step " << steps;
      }
      EXPECT_EQ(hit.collider.get(), expected.collider.get()) << w->gameObject().name();
      // Adds one for each hit on the bottom car's body, since the comparison converts to 0 or 1.
      onTheRoof += expected.rigidbody.get() == car.body.get();
    }
  });
  stepper.StepFor(2.0);
  // Two seconds give about 100 steps. These two limits keep the test from passing empty: the hook
  // must have run, and on average at least one wheel per step must have met the roof.
  EXPECT_GT(steps, 50);
  EXPECT_GT(onTheRoof, 100) << "the top car's wheels stood on the bottom one";
}

TEST_F(WheelControllerTest, RollsOntoItsRoofAndLosesTheGround) {
  // A blow from the side: up and over.
  car.body->AddForce({0, 4.0f, 0}, engine::ForceMode::VelocityChange);
  car.body->AddRelativeTorque({0, 0, 6.0f}, engine::ForceMode::VelocityChange);
  stepper.StepFor(4.0);
  EXPECT_LT(car.object->transform().up().y, -0.9f) << "on its roof";
  for (auto& w : car.wheels) EXPECT_FALSE(w->isGrounded());
  EXPECT_LT(car.body->velocity().magnitude(), 0.1f) << "at rest on the roof";

  engine::Vector3 pos;
  engine::Quaternion rot;
  car.wheels[0]->GetWorldPose(pos, rot);
  // Without ground contact the spring is fully extended, so the wheel sits 0.25 from its mount.
  EXPECT_NEAR(Vector3::Distance(pos, car.wheels[0]->transform().position()), 0.25f, 1e-3f)
      << "an airborne wheel hangs at the end of its travel";
}

}  // namespace

// A wheel keeps its body between steps; moved onto another body, it must carry that one.
TEST_F(WheelControllerTest, AWheelMovedToAnotherBodyHoldsThatBodyUp) {
  auto& trolley = engine::GameObject::Create("Trolley");
  trolley.transform().SetPosition({10, 0.3f, 0});
  auto& body = trolley.AddComponent<engine::Rigidbody>();
  body.SetMass(100.0f);
  // A single wheel cannot balance the trolley; with rotation frozen it can only move, and the
  // whole weight goes through that one spring.
  body.SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  auto& deck = engine::GameObject::Create("Deck", &trolley.transform());
  auto& box = deck.AddComponent<engine::BoxCollider>();
  // The box spans 0.4 to 0.6 above the trolley's origin. If the wheel did not carry it, the
  // trolley would sink until the box lay on the road, with its origin near -0.4; the height check
  // below tells the two apart.
  box.SetCenter({0, 0.5f, 0});
  box.SetSize({0.2f, 0.2f, 0.2f});
  car.wheels[0]->transform().SetParent(&trolley.transform(), false);
  car.wheels[0]->transform().SetLocalPosition({0, 0.4f, 0});
  stepper.StepFor(2.0);

  EXPECT_EQ(car.wheels[0]->attachedRigidbody(), &body);
  vehicle::WheelHit hit;
  ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
  // 100 * 9.81 is 981. A wheel still pushing on the car it came from would leave the trolley
  // unsupported.
  EXPECT_NEAR(hit.force, 100.0f * 9.81f, 50.0f) << "the trolley's whole weight";
  EXPECT_GT(trolley.transform().position().y, 0.0f) << "held on the spring, not on its deck";
}
