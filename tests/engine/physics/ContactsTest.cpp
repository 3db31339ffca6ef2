/*
 * Checks which trigger and collision callbacks physics raises, in what order and on which objects.
 * Scenes are built from boxes and balls, a Stepper advances them in fixed steps of 0.02 s, and
 * ContactLog components append lines such as "Zone.TriggerEnter(A)" to one shared list. Because
 * both sides of a pair write to the same list, comparing it whole also fixes the order between
 * them. The tests cover full passes through a trigger, callbacks that disable or destroy things,
 * ignored layers, contact details, and listeners that arrive late.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Stepper.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using physics_test::ContactLog;

// One fixed step per frame.
constexpr double kStep = 0.02;

// Keeps the lines in their order. The dot belongs to the prefix, so asking for "A" does not also
// bring lines of an object whose name merely starts with A.
std::vector<std::string> Of(const std::vector<std::string>& log, const std::string& who) {
  std::vector<std::string> out;
  for (const auto& line : log)
    if (line.starts_with(who + ".")) out.push_back(line);
  return out;
}

// Enter once, then only stays, then exit once as the last word.
void ExpectOnePass(const std::vector<std::string>& lines, const std::string& who,
                   const std::string& other) {
  // Three lines are the least a pass can have: enter, one stay, exit. The check also guards
  // front() and back() against an empty list, though it ends just this helper and not the calling
  // test.
  ASSERT_GE(lines.size(), 3u) << who;
  EXPECT_EQ(lines.front(), who + ".TriggerEnter(" + other + ")");
  EXPECT_EQ(lines.back(), who + ".TriggerExit(" + other + ")");
  // Written as i + 1 < size so the last line, the exit, stays out of the loop.
  for (size_t i = 1; i + 1 < lines.size(); ++i)
    EXPECT_EQ(lines[i], who + ".TriggerStay(" + other + ")") << i;
}

// The scene is built inside the test body, after the fixture has made its Stepper, and not when
// the cases are registered.
struct PassCase {
  const char* name;
  // Builds the two objects ("Mover" and "Still") and returns what to do before each frame.
  std::function<std::function<void()>()> build;
};

// A failing case reads by its name, not by its bytes.
void PrintTo(const PassCase& c, std::ostream* out) {
  *out << c.name;
}

class TriggerPassTest : public ::testing::TestWithParam<PassCase> {
 protected:
  engine::testing::Stepper stepper{kStep};
};

TEST_P(TriggerPassTest, RaisesOneEnterStaysAndOneExitOnBothSides) {
  std::vector<std::string> log;
  // Has to come before the lookup by name below, since it creates the objects that are looked up.
  std::function<void()> move = GetParam().build();
  for (auto* go : {GameObject::Find("Mover"), GameObject::Find("Still")})
    go->AddComponent<ContactLog>().log = &log;
  // 150 frames are 3 seconds. A mover pushed 0.1 per frame from x -6 gets to 0 after 60 frames and
  // ends at 9, so it has time to enter, stay and leave.
  for (int i = 0; i < 150; ++i) {
    move();
    stepper.Step();
  }
  const auto mover = Of(log, "Mover");
  const auto still = Of(log, "Still");
  ExpectOnePass(mover, "Mover", "Still");
  ExpectOnePass(still, "Still", "Mover");
  // Both sides must hear the same number of stays, which the two separate checks above would not
  // notice.
  EXPECT_EQ(mover.size(), still.size());
}

INSTANTIATE_TEST_SUITE_P(
    Movers, TriggerPassTest,
    ::testing::Values(
        PassCase{"DynamicBodyFallingThroughStaticTrigger",
                 [] {
                   physics_test::MakeBox("Still", {0, 5, 0}, {4, 1, 4}, true);
                   physics_test::MakeBall("Mover", {0, 8, 0});
                   // Nothing to do per frame: the body falls by itself.
                   return std::function<void()>([] {});
                 }},
        PassCase{"TriggerOnAFallingBodysChild",
                 [] {
                   physics_test::MakeBox("Still", {0, 5, 0}, {4, 1, 4}, true);
                   auto& body = GameObject::Create("Mover");
                   body.transform().SetPosition({0, 8, 0});
                   // The body gets no collider of its own; its single shape is the trigger on the
                   // child object.
                   body.AddComponent<engine::Rigidbody>();
                   // Named alike: the gate hears of the sensor, the body hears for it.
                   auto& sensor = GameObject::Create("Mover", &body.transform());
                   sensor.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
                   return std::function<void()>([] {});
                 }},
        PassCase{"KinematicBodyMovedThroughStaticTrigger",
                 [] {
                   physics_test::MakeBox("Still", {0, 0, 0}, {2, 2, 2}, true);
                   auto& ball = physics_test::MakeBall("Mover", {-6, 0, 0});
                   // A kinematic body is not moved by gravity or contacts, so the translation
                   // below is its whole motion.
                   ball.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
                   // The returned function outlives this builder, so it carries a Ref by value and
                   // tests it before use, in case the object has been destroyed.
                   engine::Ref<GameObject> ref(&ball);
                   return std::function<void()>([ref] {
                     if (ref) ref->transform().Translate({0.1f, 0, 0});
                   });
                 }},
        PassCase{"BodylessTriggerCarriedByItsParent",
                 [] {
                   auto& body = physics_test::MakeBall("Still", {0, 0, 0});
                   body.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
                   auto& carrier = GameObject::Create("Carrier");
                   carrier.transform().SetPosition({-6, 0, 0});
                   auto& zone = physics_test::MakeBox("Mover", {0, 0, 0}, {1, 1, 1}, true);
                   zone.transform().SetParent(&carrier.transform(), false);
                   // Refers to the carrier and not the zone. After the setup the zone's own
                   // transform is left alone, so the pass happens only if a parent's motion
                   // reaches a collider that has no body.
                   engine::Ref<GameObject> ref(&carrier);
                   return std::function<void()>([ref] {
                     if (ref) ref->transform().Translate({0.1f, 0, 0});
                   });
                 }},
        PassCase{"BodylessTriggerMovedIntoKinematicBody",
                 [] {
                   auto& body = physics_test::MakeBall("Still", {0, 0, 0});
                   body.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
                   // The trigger has no Rigidbody and is moved directly, while the body it meets
                   // stands still.
                   auto& zone = physics_test::MakeBox("Mover", {-6, 0, 0}, {1, 1, 1}, true);
                   engine::Ref<GameObject> ref(&zone);
                   return std::function<void()>([ref] {
                     if (ref) ref->transform().Translate({0.1f, 0, 0});
                   });
                 }}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return info.param.name; });

// Switches its own collider off the first time something enters.
class SwitchOffOnEnter : public engine::Behaviour {
 public:
  // Makes the switch work once. After a test enables the collider again, later enters leave it on.
  bool armed = true;
  void OnTriggerEnter(engine::Collider&) override {
    if (!armed) return;
    // Cleared before the collider is touched, so a further enter arriving during the switch would
    // find it already disarmed.
    armed = false;
    GetComponent<engine::BoxCollider>()->SetEnabled(false);
  }
};

// Destroys, on its first enter, the object's next component (or, when told to, the other one's
// whole object).
class DestroyOnEnter : public engine::Behaviour {
 public:
  bool otherObject = false;
  void OnTriggerEnter(engine::Collider& other) override {
    if (done) return;
    done = true;
    if (otherObject) {
      // Destroys at once, in the middle of the callback, so whoever is raising the events must
      // cope with one side of the pair vanishing.
      engine::DestroyImmediate(&other.gameObject());
      return;
    }
    engine::DestroyImmediate(GetComponent<ContactLog>());
  }

 private:
  bool done = false;
};

class ContactsTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{kStep};
  std::vector<std::string> log;

  // Makes a ball that stays where it is put and writes to the fixture's log. With nothing in
  // motion, an overlap lasts until the test itself changes something.
  GameObject& Kinematic(const std::string& name, Vector3 at) {
    auto& ball = physics_test::MakeBall(name, at);
    ball.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    ball.AddComponent<ContactLog>().log = &log;
    return ball;
  }
};

TEST_F(ContactsTest, ColliderSwitchedOffInsideEnterRaisesNothingMoreThatStepAndNoExit) {
  auto& zone = physics_test::MakeBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
  zone.AddComponent<ContactLog>().log = &log;
  // Added after the log, so the zone's line is written before its collider goes off.
  // WhatACallbackDestroysHearsNothingMore relies on the reverse order.
  auto& off = zone.AddComponent<SwitchOffOnEnter>();
  Kinematic("A", {-1, 0, 0});
  Kinematic("B", {1, 0, 0});

  stepper.Step();
  EXPECT_EQ(log, std::vector<std::string>{"Zone.TriggerEnter(A)"})
      << "the zone hears of A first; A, and the pair with B, hear nothing";

  log.clear();
  stepper.Step(5);
  EXPECT_TRUE(log.empty()) << "a switched-off collider has no pairs and raises no exit";

  // The one-time switch was used up in the first step, so this time the collider stays on and both
  // pairs are reported in full.
  zone.GetComponent<engine::BoxCollider>()->SetEnabled(true);
  stepper.Step();
  EXPECT_FALSE(off.armed);
  EXPECT_EQ(log, (std::vector<std::string>{"Zone.TriggerEnter(A)", "A.TriggerEnter(Zone)",
                                           "Zone.TriggerEnter(B)", "B.TriggerEnter(Zone)"}));

  log.clear();
  // A step runs while the object is hidden and must add nothing to the log; the list checked below
  // holds just the enters raised after it is shown again.
  zone.SetActive(false);
  stepper.Step();
  zone.SetActive(true);
  stepper.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Zone.TriggerEnter(A)", "A.TriggerEnter(Zone)",
                                           "Zone.TriggerEnter(B)", "B.TriggerEnter(Zone)"}))
      << "hiding the object forgets the pairs the same way";
}

TEST_F(ContactsTest, ColliderSwitchedOffInsideEnterAndOnBeforeTheNextStepEntersAgain) {
  auto& zone = physics_test::MakeBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
  zone.AddComponent<ContactLog>().log = &log;
  zone.AddComponent<SwitchOffOnEnter>();
  Kinematic("A", {-1, 0, 0});
  Kinematic("B", {1, 0, 0});

  stepper.Step();
  // No step runs between switching off and on. The pairs must begin anew all the same, including
  // the one with B, whose enter was not reported in the first step.
  zone.GetComponent<engine::BoxCollider>()->SetEnabled(true);
  log.clear();
  stepper.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Zone.TriggerEnter(A)", "A.TriggerEnter(Zone)",
                                           "Zone.TriggerEnter(B)", "B.TriggerEnter(Zone)"}))
      << "the pairs forgotten while the first step reported are not taken for stays";
  log.clear();
  stepper.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Zone.TriggerStay(A)", "A.TriggerStay(Zone)",
                                           "Zone.TriggerStay(B)", "B.TriggerStay(Zone)"}));
}

TEST_F(ContactsTest, WhatACallbackDestroysHearsNothingMore) {
  auto& zone = physics_test::MakeBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
  // Comes before the log, so the log is gone by the time its turn would come. The zone object
  // itself survives, and A still hears of it.
  zone.AddComponent<DestroyOnEnter>();
  zone.AddComponent<ContactLog>().log = &log;
  Kinematic("A", {-1, 0, 0});

  stepper.Step();
  EXPECT_EQ(log, std::vector<std::string>{"A.TriggerEnter(Zone)"})
      << "the zone's log, destroyed by the zone's first callback, is skipped";

  log.clear();
  // Placed 30 units away so that this pair does not mix with Zone and A, which go on overlapping
  // in the meantime.
  auto& wrecker = physics_test::MakeBox("Wrecker", {30, 0, 0}, {4, 4, 4}, true);
  wrecker.AddComponent<DestroyOnEnter>().otherObject = true;
  wrecker.AddComponent<ContactLog>().log = &log;
  GameObject& b = Kinematic("B", {31, 0, 0});
  // Tells afterwards whether the object was destroyed: a Ref to a destroyed object tests false.
  engine::Ref<GameObject> gone(&b);
  stepper.Step(2);
  EXPECT_FALSE(gone);
  EXPECT_EQ(log, (std::vector<std::string>{"A.TriggerStay(Zone)", "A.TriggerStay(Zone)"}))
      << "neither B nor the wrecker's log hears of the pair once B is gone";
}

TEST_F(ContactsTest, SwitchingIsTriggerKeepsThePairAsAStayOfTheNewKind) {
  auto& zone = physics_test::MakeBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
  zone.AddComponent<ContactLog>().log = &log;
  Kinematic("A", {0, 0, 0});
  stepper.Step(2);
  EXPECT_EQ(Of(log, "Zone"),
            (std::vector<std::string>{"Zone.TriggerEnter(A)", "Zone.TriggerStay(A)"}));

  log.clear();
  // The overlap itself does not change, so neither a TriggerExit nor a CollisionEnter may appear:
  // the next line for each side is a CollisionStay.
  zone.GetComponent<engine::BoxCollider>()->SetIsTrigger(false);
  stepper.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"Zone.CollisionStay(A)", "A.CollisionStay(Zone)"}));
}

TEST_F(ContactsTest, IgnoredLayersNeitherCollideNorReport) {
  constexpr int kGhosts = 8;
  constexpr int kFloor = 9;
  engine::Physics::IgnoreLayerCollision(kGhosts, kFloor);
  auto& floor = physics_test::MakeGround();
  floor.SetLayer(kFloor);
  floor.AddComponent<ContactLog>().log = &log;
  auto& ghost = physics_test::MakeBall("Ghost", {0, 2, 0});
  ghost.SetLayer(kGhosts);
  // Stays on the layer it was made with and serves as the control: it shows that the floor does
  // stop what is not ignored.
  auto& ball = physics_test::MakeBall("Ball", {3, 2, 0});
  stepper.StepFor(1.5);
  EXPECT_LT(ghost.transform().position().y, -2.0f) << "fell through the floor";
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.05f) << "landed on it";
  EXPECT_EQ(Of(log, "Ground").front(), "Ground.CollisionEnter(Ball)");
  // Searches the whole line, so the ghost is caught as the speaker and as the other party.
  for (const auto& line : log) EXPECT_EQ(line.find("Ghost"), std::string::npos) << line;
  // Asked with the layers the other way round, as the setting holds for the pair and not for an
  // order.
  EXPECT_TRUE(engine::Physics::GetIgnoreLayerCollision(kFloor, kGhosts));

  engine::Physics::IgnoreLayerCollision(kGhosts, kFloor, false);
  ghost.transform().SetPosition({0, 2, 0});
  // Clears the speed gained while falling; otherwise the ball would start its second drop already
  // moving fast.
  ghost.GetComponent<engine::Rigidbody>()->SetVelocity(Vector3::zero());
  stepper.StepFor(1.5);
  EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.05f) << "collides again";
}

// Keeps the last collision it heard of.
class LastCollision : public engine::Behaviour {
 public:
  engine::Collision last;
  // Counts enters, so a contact that breaks and starts again while the cart lies still is noticed.
  int enters = 0;
  void OnCollisionEnter(const engine::Collision& c) override {
    last = c;
    ++enters;
  }
};

TEST_F(ContactsTest, CollisionNamesTheChildColliderThatTouchedAndReachesTheBodyObject) {
  auto& ground = physics_test::MakeGround();
  auto& groundHeard = ground.AddComponent<LastCollision>();
  // The cart has a body but no collider of its own. Its shapes are on two children, Top one unit
  // above and Bottom at the cart's origin, so Bottom lands first.
  auto& cart = GameObject::Create("Cart");
  cart.transform().SetPosition({0, 3, 0});
  auto& body = cart.AddComponent<engine::Rigidbody>();
  auto& cartHeard = cart.AddComponent<LastCollision>();
  auto& top = GameObject::Create("Top", &cart.transform());
  top.transform().SetLocalPosition({0, 1, 0});
  top.AddComponent<engine::BoxCollider>();
  auto& bottom = GameObject::Create("Bottom", &cart.transform());
  bottom.AddComponent<engine::BoxCollider>().SetSize({2, 0.5f, 2});
  auto& bottomHeard = bottom.AddComponent<LastCollision>();

  ASSERT_TRUE(stepper.StepUntil([&] { return groundHeard.enters > 0; }, 3.0));
  EXPECT_EQ(groundHeard.enters, 1);
  // The collider is that of the child that touched, while the body and game object are the cart's.
  EXPECT_EQ(groundHeard.last.collider.get(), bottom.GetComponent<engine::Collider>());
  EXPECT_EQ(groundHeard.last.rigidbody.get(), &body);
  EXPECT_EQ(groundHeard.last.gameObject.get(), &cart) << "the other's body object";
  EXPECT_EQ(cartHeard.enters, 1);
  // The child that owns the collider hears the collision as well as the object with the body.
  EXPECT_EQ(bottomHeard.enters, 1);
  EXPECT_EQ(cartHeard.last.gameObject.get(), &ground);
  EXPECT_LT(cartHeard.last.relativeVelocity.y, -1.0f) << "the cart came down on the ground";
  // Each side gets the velocity from its own view, so the two y values are opposite in sign.
  EXPECT_NEAR(groundHeard.last.relativeVelocity.y, -cartHeard.last.relativeVelocity.y, 1e-4f);
  ASSERT_GT(cartHeard.last.contactCount(), 0);
  for (const auto& p : cartHeard.last.contacts) {
    EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f) << "away from the ground, towards the cart";
    // Zero or below means the shapes touch or overlap; a gap would be positive.
    EXPECT_LE(p.separation, 0.0f);
    EXPECT_NEAR(p.point.y, 0.0f, 0.1f);
  }

  stepper.StepFor(3.0);
  EXPECT_EQ(groundHeard.enters, 1) << "a cart at rest keeps its contact without flicker";
  // Bottom is 0.5 high and centred on the cart, so at rest the cart's origin is half of that,
  // 0.25, above the ground.
  EXPECT_NEAR(cart.transform().position().y, 0.25f, 0.05f);
}

// Pairs that push nothing and reach no component that hears contacts are not worked out; these
// check that whoever starts to hear one hears it from its start, and that a component on a body
// hears its child collider's pairs.
struct UnheardCase {
  const char* name;
  bool trigger;  // the still box is a trigger, else a solid the kinematic ball rests in
  const char* enter;
  const char* stay;
  const char* exit;
};

void PrintTo(const UnheardCase& c, std::ostream* out) {
  *out << c.name;
}

class UnheardPairTest : public ::testing::TestWithParam<UnheardCase> {
 protected:
  engine::testing::Stepper stepper{kStep};
  std::vector<std::string> log;
};

TEST_P(UnheardPairTest, AComponentThatStartsToHearThePairHearsItBeginThenStay) {
  const UnheardCase& c = GetParam();
  auto& box = physics_test::MakeBox("Box", {0, 0, 0}, {4, 4, 4}, c.trigger);
  auto& ball = physics_test::MakeBall("Ball", {0, 1.5f, 0});
  ball.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
  // Nobody listens during these five steps, although the two shapes overlap from the start.
  stepper.Step(5);

  box.AddComponent<ContactLog>().log = &log;
  stepper.Step();
  // The first line must be an enter even though the overlap is five steps old: for a new listener
  // the pair begins now.
  EXPECT_EQ(log, std::vector<std::string>{std::string("Box.") + c.enter + "(Ball)"});
  log.clear();
  stepper.Step(2);
  EXPECT_EQ(log, std::vector<std::string>(2, std::string("Box.") + c.stay + "(Ball)"));

  log.clear();
  // Takes the ball far outside the box in a single move, so the next step must report the exit.
  ball.transform().SetPosition({30, 0, 0});
  stepper.Step();
  EXPECT_EQ(log, std::vector<std::string>{std::string("Box.") + c.exit + "(Ball)"});
}

TEST_P(UnheardPairTest, AComponentOnTheBodyObjectOfAChildColliderHearsThePair) {
  const UnheardCase& c = GetParam();
  physics_test::MakeBox("Box", {0, 0, 0}, {4, 4, 4}, c.trigger);
  auto& cart = GameObject::Create("Cart");
  cart.transform().SetPosition({0, 1.5f, 0});
  cart.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  // The log sits on the cart, while the collider is on the wheel below it. The box has no
  // listener, so the cart alone makes this pair worth working out.
  cart.AddComponent<ContactLog>().log = &log;
  auto& wheel = GameObject::Create("Wheel", &cart.transform());
  wheel.AddComponent<engine::SphereCollider>().SetRadius(0.5f);

  stepper.Step(2);
  EXPECT_EQ(log, (std::vector<std::string>{std::string("Cart.") + c.enter + "(Box)",
                                           std::string("Cart.") + c.stay + "(Box)"}));
}

// The event names are pasted into the expected lines, so they must match what ContactLog writes
// letter for letter.
INSTANTIATE_TEST_SUITE_P(Kinds, UnheardPairTest,
                         ::testing::Values(UnheardCase{"Trigger", true, "TriggerEnter",
                                                       "TriggerStay", "TriggerExit"},
                                           UnheardCase{"KinematicOnStatic", false, "CollisionEnter",
                                                       "CollisionStay", "CollisionExit"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
