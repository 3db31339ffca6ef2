/*
 * Drives rigid bodies in a small scene through fixed steps of 0.02 s and checks the poses,
 * velocities and ray hits that come out. Tests write to a transform or a body, step the simulation
 * and then read both back, because the two are kept in agreement across steps. Some checks read
 * straight after a call with no step between, which pins down what must take effect at once. The
 * later tests follow a collider as it changes parent or gains and loses a body above it. Bounds on
 * falls and pushes are loose on purpose, while kept poses are compared tightly.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Stepper.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::ForceMode;
using engine::GameObject;
using engine::Quaternion;
using engine::Rigidbody;
using engine::Vector3;

// Compares axis by axis, so the tolerance bounds each component and not the distance between the
// points. A miss is reported without ending the test.
void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class RigidbodyTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};

  // The box is made before the body is added, so the body has a collider from its start. The mass
  // is set by hand, so the velocities expected later can be worked out from it.
  Rigidbody& Crate(const std::string& name, Vector3 at, float mass) {
    auto& go = physics_test::MakeBox(name, at, {1, 1, 1});
    auto& rb = go.AddComponent<Rigidbody>();
    rb.SetMass(mass);
    return rb;
  }
};

TEST_F(RigidbodyTest, KinematicToDynamicAndBackKeepsPoseGravityAndMass) {
  physics_test::MakeGround();
  Rigidbody& rb = Crate("Crate", {0, 3, 0}, 5.0f);
  const Quaternion turned = Quaternion::Euler(0, 30, 0);
  // Turned while still dynamic and before any step, so the later exact check on the rotation also
  // covers a write made just before the switch.
  rb.transform().SetRotation(turned);
  rb.SetIsKinematic(true);
  stepper.Step(10);
  ExpectNear(rb.transform().position(), {0, 3, 0}, 1e-5f, "a kinematic body does not fall");
  // World space matters here: the crate is turned 30 degrees about y, so a move along its own x
  // would end near x 0.87 and not at 1.
  rb.transform().Translate({1, 0, 0}, engine::Space::World);
  stepper.Step();
  EXPECT_EQ(rb.velocity(), Vector3::zero()) << "kinematic velocities read zero";
  ExpectNear(rb.position(), {1, 3, 0}, 1e-5f, "it follows its transform");

  rb.SetIsKinematic(false);
  ExpectNear(rb.transform().position(), {1, 3, 0}, 1e-5f, "the pose is kept");
  EXPECT_EQ(rb.transform().rotation(), turned);
  // The velocity is read with no step between, so an impulse has to show at once, and before
  // gravity can add a y part.
  rb.AddForce({10, 0, 0}, ForceMode::Impulse);
  ExpectNear(rb.velocity(), {2, 0, 0}, 1e-5f, "the mass is kept: 10 / 5");
  stepper.Step(10);
  // Ten steps are 0.2 s: at 2 m/s the crate gains about 0.4 and nears x 1.4, while a free fall
  // takes about 0.2 off its height. Both bounds leave some slack.
  EXPECT_GT(rb.transform().position().x, 1.3f) << "the impulse moved it";
  EXPECT_LT(rb.transform().position().y, 2.9f) << "gravity pulls it again";

  const Vector3 caught = rb.transform().position();
  rb.SetIsKinematic(true);
  stepper.Step(10);
  ExpectNear(rb.transform().position(), caught, 1e-5f, "kinematic again: held where it was");

  // Gravity goes off before the body is dynamic again, so no step pulls on it. The check below
  // also shows that the speed it had when caught does not come back: 2 m/s over 0.2 s would carry
  // it 0.4 along x.
  rb.SetUseGravity(false);
  rb.SetIsKinematic(false);
  stepper.Step(10);
  ExpectNear(rb.transform().position(), caught, 1e-4f, "without gravity it stays afloat");
  EXPECT_FLOAT_EQ(rb.mass(), 5.0f);
}

TEST_F(RigidbodyTest, AWriteJustBeforeAKinematicSwitchIsKept) {
  Rigidbody& rb = Crate("Piece", {0, 3, 0}, 5.0f);
  rb.SetUseGravity(false);
  stepper.Step();
  // No step runs between this write and the switch, so the body has not yet been stepped with the
  // new position when its kind changes.
  rb.transform().SetPosition({5, 3, 0});
  rb.SetIsKinematic(true);
  stepper.Step();
  ExpectNear(rb.position(), {5, 3, 0}, 1e-4f, "the write before going kinematic moved the body");

  auto& hook = GameObject::Create("Hook");
  rb.transform().SetParent(&hook.transform());
  stepper.Step();
  // The crate is moved through its parent alone and dropped before a step. It stood at x 5 and the
  // hook moves it by 2, hence 7 below.
  hook.transform().SetPosition({2, 0, 0});
  rb.SetIsKinematic(false);
  stepper.Step();
  // Body and transform are both read: a stale body pose could either stay in the body or be copied
  // back over the transform.
  ExpectNear(rb.position(), {7, 3, 0}, 1e-3f, "the parent's move before the drop is kept");
  ExpectNear(rb.transform().position(), {7, 3, 0}, 1e-3f, "and not written back over");
}

struct ModeCase {
  const char* name;
  ForceMode mode;
  float expectedSpeed;  // after one step, for 10 along x on a 2 kg body
};

// A failing case reads by its name, not by its bytes.
void PrintTo(const ModeCase& c, std::ostream* out) {
  *out << c.name;
}

class ForceModeTest : public ::testing::TestWithParam<ModeCase> {
 protected:
  engine::testing::Stepper stepper{0.02};
};

// With gravity off and the force applied at the body's centre, the velocity along x comes from the
// force mode alone and no spin may appear.
TEST_P(ForceModeTest, OneStepGivesTheModesVelocity) {
  engine::Physics::SetGravity(Vector3::zero());
  auto& go = physics_test::MakeBox("Crate", {0, 0, 0}, {1, 1, 1});
  auto& rb = go.AddComponent<Rigidbody>();
  rb.SetMass(2.0f);
  rb.AddForce({10, 0, 0}, GetParam().mode);
  stepper.Step();
  EXPECT_NEAR(rb.velocity().x, GetParam().expectedSpeed, 1e-4f);
  // No force is added before this second step. If the first one lingered, the Force case would
  // read 0.2 here and not 0.1.
  stepper.Step();
  EXPECT_NEAR(rb.velocity().x, GetParam().expectedSpeed, 1e-4f) << "forces last one step";
  EXPECT_EQ(rb.angularVelocity(), Vector3::zero());
}

// For 10 on 2 kg over 0.02 s: Force gives 10 / 2 * 0.02 = 0.1, Acceleration leaves out the mass,
// 10 * 0.02 = 0.2, Impulse leaves out the time, 10 / 2 = 5, and VelocityChange leaves out both.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ModeCase{"Force", ForceMode::Force, 0.1f},
                      ModeCase{"Acceleration", ForceMode::Acceleration, 0.2f},
                      ModeCase{"Impulse", ForceMode::Impulse, 5.0f},
                      ModeCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

TEST_F(RigidbodyTest, KinematicMovePositionTravelsAndPushes) {
  engine::Physics::SetGravity(Vector3::zero());
  Rigidbody& paddle = Crate("Paddle", {-2, 0, 0}, 1.0f);
  paddle.SetIsKinematic(true);
  auto& ball = physics_test::MakeBall("Ball", {0, 0, 0});
  for (int i = 0; i < 30; ++i) {
    // Each target is built on the position reached so far, so a step is needed after every call
    // for the moves to add up: 30 times 0.1 takes the paddle from -2 to 1.
    paddle.MovePosition(paddle.position() + Vector3{0.1f, 0, 0});
    stepper.Step();
  }
  ExpectNear(paddle.transform().position(), {1, 0, 0}, 1e-4f, "the transform follows the move");
  EXPECT_EQ(paddle.velocity(), Vector3::zero());
  // The paddle ends at x 1 with its front face at 1.5, so a ball centre beyond that was driven
  // ahead and not passed through.
  EXPECT_GT(ball.transform().position().x, 1.5f) << "pushed ahead of the paddle";
  EXPECT_GT(ball.GetComponent<Rigidbody>()->velocity().x, 1.0f);
}

TEST_F(RigidbodyTest, CentreOfMassMovesUnderAStillObject) {
  engine::Physics::SetGravity(Vector3::zero());
  Rigidbody& rb = Crate("Crate", {2, 1, 0}, 1.0f);
  ExpectNear(rb.centerOfMass(), Vector3::zero(), 1e-5f, "the box's own centre");
  for (int i = 0; i < 10; ++i) {
    // The offset is local to the object. The last pass sets 0.05 * 9 = 0.45, so the world centre
    // ends at 2 + 0.45 and 1 - 0.5. Stepping after each change would show any drift the shift
    // feeds into the transform.
    rb.SetCenterOfMass({0.05f * i, -0.5f, 0});
    stepper.Step();
  }
  ExpectNear(rb.transform().position(), {2, 1, 0}, 1e-5f, "the object did not move");
  ExpectNear(rb.worldCenterOfMass(), {2.45f, 0.5f, 0}, 1e-5f);

  rb.AddForceAtPosition({0, 0, 10}, rb.worldCenterOfMass(), ForceMode::Impulse);
  ExpectNear(rb.angularVelocity(), Vector3::zero(), 1e-5f, "a push at the centre does not spin");
  // The arm (1, 0, 0) crossed with the push (0, 0, 10) gives (0, -10, 0), which is why the spin
  // must be negative about y.
  rb.AddForceAtPosition({0, 0, 10}, rb.worldCenterOfMass() + Vector3{1, 0, 0}, ForceMode::Impulse);
  EXPECT_LT(rb.angularVelocity().y, -1.0f) << "a push beside it turns it about y";
}

TEST_F(RigidbodyTest, JointHoldsThroughKinematicTogglesAndLetsGoWithoutABody) {
  physics_test::MakeGround();
  Rigidbody& truck = Crate("Truck", {0, 4, 0}, 10.0f);
  truck.SetIsKinematic(true);
  // Two 1 m boxes with centres 2 m apart leave a gap of 1 m, so the joint and not contact has to
  // carry the trailer.
  Rigidbody& trailer = Crate("Trailer", {0, 4, -2}, 2.0f);
  auto& joint = truck.gameObject().AddComponent<engine::FixedJoint>();
  joint.SetConnectedBody(&trailer);
  // In these 0.4 s a loose trailer would drop by about 0.8 m, far beyond the 0.05 allowed.
  stepper.Step(20);
  EXPECT_TRUE(joint.connected());
  ExpectNear(trailer.transform().position(), {0, 4, -2}, 0.05f, "held up by the kinematic truck");

  // The connected body changes kind first, then both become dynamic, so the joint has to outlast a
  // switch on either side.
  trailer.SetIsKinematic(true);
  stepper.Step(5);
  trailer.SetIsKinematic(false);
  truck.SetIsKinematic(false);
  stepper.Step(5);
  EXPECT_TRUE(joint.connected());
  // A free fall from this height takes under a second, so after 2 s both are down and the offset
  // is read at rest.
  stepper.StepFor(2.0);
  const Vector3 offset = trailer.transform().position() - truck.transform().position();
  ExpectNear(offset, {0, 0, -2}, 0.05f, "both came down together, still tied");
  EXPECT_LT(truck.transform().position().y, 1.0f);

  const Vector3 parked = trailer.transform().position();
  // A null body unties the trailer but keeps the joint, which then holds the truck to the world.
  // The truck is made kinematic so that it can still be placed by hand; moving it far off would
  // drag a trailer that was still tied.
  joint.SetConnectedBody(nullptr);
  truck.SetIsKinematic(true);
  stepper.Step();
  truck.transform().SetPosition({5, 3, 0});
  stepper.StepFor(1.0);
  ExpectNear(trailer.transform().position(), parked, 0.05f, "the trailer is tied to nothing");
  EXPECT_TRUE(joint.connected()) << "the truck itself is now tied to its place in the world";
}

// A body whose colliders are all switched off (a car's hull at the finish) keeps turning as its
// shape did; only a body that never had one turns like a small ball.
TEST_F(RigidbodyTest, ABodyWhoseCollidersGoOffKeepsItsInertia) {
  engine::Physics::SetGravity(Vector3::zero());
  auto& plank = physics_test::MakeBox("Plank", {0, 5, 0}, {4, 0.2f, 0.2f});
  auto& turned = plank.AddComponent<Rigidbody>();
  // An untouched plank of the same size, 10 m away so that the two cannot meet, gives the turning
  // rate to compare with.
  auto& twin = physics_test::MakeBox("Twin", {0, 5, 10}, {4, 0.2f, 0.2f});
  auto& reference = twin.AddComponent<Rigidbody>();
  auto& bare = engine::GameObject::Create("Bare").AddComponent<Rigidbody>();
  // One step runs with the collider on and another after it goes off, so the body has been stepped
  // in both states before the torque.
  stepper.Step();
  plank.GetComponent<engine::BoxCollider>()->SetEnabled(false);
  stepper.Step();
  for (Rigidbody* body : {&turned, &reference, &bare})
    body->AddTorque({0, 1, 0}, ForceMode::Impulse);
  // A box this size has an inertia about y of (4 * 4 + 0.2 * 0.2) / 12, near 1.34, so a unit
  // impulse gives about 0.75. The bare body's 10 stands for an inertia of 0.1, which a lost plank
  // shape would show instead.
  EXPECT_NEAR(reference.angularVelocity().y, 0.75f, 0.02f) << "a 4 m plank of 1 kg";
  EXPECT_NEAR(turned.angularVelocity().y, reference.angularVelocity().y, 1e-4f);
  EXPECT_NEAR(bare.angularVelocity().y, 10.0f, 0.01f);
}

// What a ray straight down onto (x, z) meets: the collider's object and the body it hit, if any.
std::string DownAt(float x, float z) {
  engine::RaycastHit hit;
  // The ray starts at height 10, so what it is to find must lie below that; the plates here hang
  // at 5 or lower. The nearest collider straight below decides the answer.
  if (!engine::Physics::Raycast({x, 10, z}, {0, -1, 0}, hit)) return "nothing";
  const Rigidbody* body = hit.rigidbody.get();
  return hit.collider->gameObject().name() + " on " + (body ? body->gameObject().name() : "none");
}

struct ReparentCase {
  const char* name;
  const char* from;  // "Stand" carries no body
  const char* to;
};

void PrintTo(const ReparentCase& c, std::ostream* out) {
  *out << c.name;
}

// Two parked bodies, A at x 0 and B at x 10, and a stand with no body at x 20, each holding up
// whatever is put under it 5 above the ground.
class ReparentTest : public ::testing::TestWithParam<ReparentCase> {
 protected:
  engine::testing::Stepper stepper{0.02};

  void SetUp() override {
    // The bodies are kinematic so that they stay at height 5 through the steps. None of the three
    // has a collider, so a ray can meet nothing but the plate.
    for (auto [name, x] :
         {std::pair{"A", 0.0f}, std::pair{"B", 10.0f}, std::pair{"Stand", 20.0f}}) {
      auto& go = GameObject::Create(name);
      go.transform().SetPosition({x, 5, 0});
      if (std::string(name) != "Stand") go.AddComponent<Rigidbody>().SetIsKinematic(true);
    }
  }

  // Builds the same text as DownAt, such as "Plate on A". The stand has no body, so a plate under
  // it must report "none".
  static std::string Expected(const char* parent) {
    return std::string("Plate on ") + (std::string(parent) == "Stand" ? "none" : parent);
  }
};

// A collider moved under another parent is part of the new one's body (or of none) and moves
// with that parent only.
TEST_P(ReparentTest, AMovedColliderBelongsToItsNewParentsBody) {
  const ReparentCase& c = GetParam();
  // Find is dereferenced unchecked, so the names in the cases must match those made in SetUp.
  GameObject& from = *GameObject::Find(c.from);
  GameObject& to = *GameObject::Find(c.to);
  auto& plate = GameObject::Create("Plate", &from.transform());
  plate.AddComponent<engine::BoxCollider>();
  stepper.Step(3);
  plate.transform().SetLocalPosition({0, 0, 2});  // a part that moved on its first parent
  stepper.Step();
  const float fromX = from.transform().position().x;
  const float toX = to.transform().position().x;
  EXPECT_EQ(DownAt(fromX, 2), Expected(c.from));

  // False keeps the local offset (0, 0, 2) and not the world place, so the plate jumps to z 2
  // beside its new parent, where the next ray looks.
  plate.transform().SetParent(&to.transform(), false);
  stepper.Step();
  EXPECT_EQ(DownAt(toX, 2), Expected(c.to));
  EXPECT_EQ(DownAt(fromX, 2), "nothing") << "nothing left behind";

  // A plate still tied to the old parent would now turn up at z 30 + 2 = 32, so that spot is
  // probed as well as the new one.
  from.transform().SetPosition({fromX, 5, 30});
  stepper.Step();
  EXPECT_EQ(DownAt(toX, 2), Expected(c.to)) << "the old parent moved without it";
  EXPECT_EQ(DownAt(fromX, 32), "nothing");

  // The new parent goes to z 10, so its plate must be found at 12 and be gone from 2.
  to.transform().SetPosition({toX, 5, 10});
  stepper.Step();
  EXPECT_EQ(DownAt(toX, 12), Expected(c.to)) << "moved with its new parent";
  EXPECT_EQ(DownAt(toX, 2), "nothing");
}

INSTANTIATE_TEST_SUITE_P(Moves, ReparentTest,
                         ::testing::Values(ReparentCase{"BodyToBody", "A", "B"},
                                           ReparentCase{"BodyToStand", "A", "Stand"},
                                           ReparentCase{"StandToBody", "Stand", "B"}),
                         [](const ::testing::TestParamInfo<ReparentCase>& info) {
                           return info.param.name;
                         });

// A falling body put on the grandparent of a collider that stood alone takes it in and carries
// it down; once destroyed, the collider stands still on its own again.
TEST_F(RigidbodyTest, ABodyAddedAboveALoneColliderTakesItInAndLetsItGoWhenDestroyed) {
  auto& stand = GameObject::Create("Stand");
  stand.transform().SetPosition({0, 5, 0});
  auto& arm = GameObject::Create("Arm", &stand.transform());
  auto& plate = GameObject::Create("Plate", &arm.transform());
  plate.AddComponent<engine::BoxCollider>();
  stepper.Step(3);
  plate.transform().SetLocalPosition({0, 0, 2});  // looked at again, still on no body
  stepper.Step();
  EXPECT_EQ(DownAt(0, 2), "Plate on none");

  // The body sits two levels above the collider, with a bodiless arm between, so the search for an
  // owner has to pass the direct parent. The pointer is kept to compare with the hit and to
  // destroy later.
  Rigidbody* body = &stand.AddComponent<Rigidbody>();
  stepper.Step(10);
  const float fallen = stand.transform().position().y;
  EXPECT_LT(fallen, 4.9f) << "a dynamic body falls";
  engine::RaycastHit hit;
  ASSERT_TRUE(engine::Physics::Raycast({0, 10, 2}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.rigidbody.get(), body);
  // The plate is 1 high, so the ray meets its top 0.5 above the centre, which moves with the
  // stand.
  EXPECT_NEAR(hit.point.y, fallen + 0.5f, 1e-3f) << "the plate fell with it";

  // This removes the component and leaves the object. Two steps pass before the height is read, so
  // the removal has taken effect when the standstill is measured.
  engine::Destroy(body);
  stepper.Step(2);
  const float stopped = stand.transform().position().y;
  stepper.Step(10);
  EXPECT_FLOAT_EQ(stand.transform().position().y, stopped) << "no body, no fall";
  ASSERT_TRUE(engine::Physics::Raycast({0, 10, 2}, {0, -1, 0}, hit));
  EXPECT_FALSE(hit.rigidbody);
  EXPECT_NEAR(hit.point.y, stopped + 0.5f, 1e-3f);
  EXPECT_EQ(DownAt(0, 2), "Plate on none");
}

}  // namespace
