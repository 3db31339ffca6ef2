/*
 * Builds small scenes of colliders, casts rays through them and checks which collider answers, at
 * what distance, and which body and transform the hit names. A fixture lays out a row of shapes
 * along +z, and tests add to it or change it; after moving, scaling, reparenting or relayering
 * something they step the simulation before casting, except where a layer change is expected to
 * count at once. The later tests compare the engine's answer with a reference cast run through
 * Bullet's own world query, under the same filters and down to the bits. A further test clears the
 * world's ray memo between casts to compare remembered answers with fresh ones.
 */
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Ray.h"
#include "engine/testing/Stepper.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;

// A layer index, not a mask: it is shifted wherever a mask is needed, so the mask for this layer
// alone is 1 << 8 = 256.
constexpr int kPropsLayer = 8;

// Along +z from (0, 1, 0): a trigger at z 3, a wall at z 5, a ball on a body at z 8 and a post
// on its own layer at z 10, each one unit deep.
class RaycastTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};

  // The order of creation matters: the overlap test expects Zone before Wall because Zone is made
  // first. No step is taken here, and several tests cast straight away, so they rely on new
  // colliders answering queries before the first step.
  void SetUp() override {
    physics_test::MakeGround();
    physics_test::MakeBox("Zone", {0, 1, 3}, {1, 1, 1}, true);
    physics_test::MakeBox("Wall", {0, 1, 5}, {1, 1, 1});
    auto& ball = physics_test::MakeBall("Ball", {0, 1, 8});
    // Being kinematic keeps the ball at y 1, z 8 through the steps that tests take; a dynamic body
    // would fall under gravity and leave the ray's path.
    ball.GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
    physics_test::MakeBox("Post", {0, 1, 10}, {1, 1, 1}).SetLayer(kPropsLayer);
  }

  // Sums up a cast as name@distance so that a table row can hold the whole expected answer; a miss
  // gives an empty string.
  static std::string FirstHit(int layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    // The direction is deliberately two units long. The expected distances are still in world
    // units (the wall's face at 5 - 0.5 = 4.5, not 2.25), so the cast has to normalise it.
    if (!Physics::Raycast({0, 1, 0}, {0, 0, 2}, hit, 100.0f, layerMask, triggers)) return "";
    // Cuts the text rather than rounding it: 4.5 prints as 4.500000 and becomes 4.50. Two decimals
    // come out only for distances below 10, which holds for the shapes in this row.
    return hit.collider->gameObject().name() + "@" + std::to_string(hit.distance).substr(0, 4);
  }
};

TEST_F(RaycastTest, NearestHitFollowsTheTriggerPolicyAndTheLayerMask) {
  struct Case {
    int layerMask;
    QueryTriggerInteraction triggers;
    // Counts only for rows with UseGlobal. The Ignore row sets it to true and the first Collide
    // row to false, so an explicit policy has to win over the opposite global setting.
    bool globalHitsTriggers;
    std::string expected;
  };
  const int onlyProps = 1 << kPropsLayer;
  // Each shape is one unit deep, so a face lies half a unit before its centre: Zone at 3 - 0.5 =
  // 2.5, Post at 10 - 0.5 = 9.5. With only the props bit set, the ray passes Zone, Wall and Ball
  // to reach Post; a mask of 0 accepts no layer at all.
  const Case cases[] = {
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore, true, "Wall@4.50"},
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide, false, "Zone@2.50"},
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, true, "Zone@2.50"},
      {Physics::DefaultRaycastLayers, QueryTriggerInteraction::UseGlobal, false, "Wall@4.50"},
      {onlyProps, QueryTriggerInteraction::Collide, true, "Post@9.50"},
      {0, QueryTriggerInteraction::Collide, true, ""},
  };
  for (const Case& c : cases) {
    // This is a setting of Physics as a whole, not of one cast, so each row sets it before casting
    // instead of relying on what the row before left.
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    EXPECT_EQ(FirstHit(c.layerMask, c.triggers), c.expected)
        << "mask " << c.layerMask << " policy " << static_cast<int>(c.triggers) << " global "
        << c.globalHitsTriggers;
  }
}

TEST_F(RaycastTest, HitCarriesPointNormalBodyAndSkipsWhatTheRayStartsIn) {
  RaycastHit hit;
  // The start at z 6.5 lies between the wall's back at 5.5 and the ball's front at 7.5, so the
  // ball is the first thing ahead.
  ASSERT_TRUE(Physics::Raycast({0, 1, 6.5f}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ball");
  EXPECT_NEAR(hit.point.z, 7.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  ASSERT_TRUE(hit.rigidbody);
  // For a collider on a body, the hit's transform is the body's own, so callers can move what they
  // hit through it.
  EXPECT_EQ(hit.transform.get(), &hit.rigidbody->transform());

  ASSERT_TRUE(Physics::Raycast({0, 1, 5}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ball") << "a ray from inside the wall skips it";

  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, Vector3::zero(), hit)) << "no direction, no hit";
  // A length of 2 ends before the trigger's face at 2.5 as well as the wall's at 4.5, so the miss
  // does not depend on the trigger policy.
  EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 2.0f)) << "too short";
  auto* ball = GameObject::Find("Ball")->GetComponent<engine::Rigidbody>();
  // From z 6.5 the post's face at 9.5 is 3 units away, well within the length of 10, so only the
  // ball stands between the ray and the expected hit.
  EXPECT_TRUE(Physics::RaycastIgnoringBody({0, 1, 6.5f}, {0, 0, 1}, hit, 10.0f, Physics::AllLayers,
                                           QueryTriggerInteraction::Ignore, ball));
  EXPECT_EQ(hit.collider->gameObject().name(), "Post") << "looks through the ignored body";
}

// A hit cast again (as a wheel does each step) names only what the new ray met.
TEST_F(RaycastTest, AHitCastAgainCarriesNothingOfTheLastOne) {
  auto& ball = *GameObject::Find("Ball");
  auto& wall = *GameObject::Find("Wall");
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 1, 6.5f}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider.get(), ball.GetComponent<engine::Collider>());
  EXPECT_EQ(hit.rigidbody.get(), ball.GetComponent<engine::Rigidbody>());
  EXPECT_EQ(hit.transform.get(), &ball.transform());

  // The hit still holds the ball's collider, body and transform from the cast above. The wall has
  // no body, so the cast must empty that handle instead of merely leaving it unwritten.
  ASSERT_TRUE(Physics::Raycast({0, 1, 4}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider.get(), wall.GetComponent<engine::Collider>());
  EXPECT_FALSE(hit.rigidbody) << "a static collider has no body";
  // An expired handle is one whose object has gone, as the collider's is after the ball is
  // destroyed below; an empty handle is not expired. Code that tells the two apart depends on
  // this.
  EXPECT_FALSE(hit.rigidbody.expired()) << "and the handle is empty, not a lost body";
  EXPECT_EQ(hit.transform.get(), &wall.transform());

  ASSERT_TRUE(Physics::Raycast({0, 1, 6.5f}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.rigidbody.get(), ball.GetComponent<engine::Rigidbody>());
  // Destroys the ball while the hit still refers to it, so the next cast has to overwrite handles
  // to a dead object. It lands on the post, which has no body, and the body handle must end up
  // empty rather than expired.
  engine::DestroyImmediate(&ball);
  EXPECT_TRUE(hit.collider.expired());
  ASSERT_TRUE(Physics::Raycast({0, 1, 6.5f}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Post");
  EXPECT_FALSE(hit.rigidbody.expired());
  EXPECT_EQ(hit.transform->gameObject().name(), "Post");
}

TEST_F(RaycastTest, RaycastAllAndOverlapSphereListEachColliderOnce) {
  std::vector<std::string> names;
  for (const RaycastHit& h : Physics::RaycastAll({0, 1, 0}, {0, 0, 1}, 100.0f, Physics::AllLayers,
                                                 QueryTriggerInteraction::Collide))
    names.push_back(h.collider->gameObject().name());
  // The list follows the ray from near to far. In this scene that is also the order in which the
  // shapes were made.
  EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Wall", "Ball", "Post"}));

  names.clear();
  // The sphere spans z 3.4 to 4.6, reaching 0.1 into both the trigger's back at 3.5 and the wall's
  // front at 4.5. Both are equally far from its centre, so distance cannot decide their order.
  // With a radius of 0.4 it spans 3.6 to 4.4 and touches neither.
  for (engine::Collider* c : Physics::OverlapSphere({0, 1, 4}, 0.6f))
    names.push_back(c->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"Zone", "Wall"})) << "in creation order";
  names.clear();
  for (engine::Collider* c :
       Physics::OverlapSphere({0, 1, 4}, 0.6f, Physics::AllLayers, QueryTriggerInteraction::Ignore))
    names.push_back(c->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"Wall"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 1, 4}, 0.4f).empty());
}

TEST_F(RaycastTest, ScreenRaysPressTriggersAndNameTheHitObject) {
  const engine::Ray ray({0, 1, 0}, {0, 0, 1});
  RaycastHit hit;
  // No trigger policy is passed here: a screen ray meets triggers by itself, so Zone answers
  // before the wall.
  ASSERT_TRUE(Physics::RaycastFromScreen(ray, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Zone");
  EXPECT_EQ(Physics::PointerTarget(ray), GameObject::Find("Zone"));
  constexpr int kUnseen = 9;
  // The layer changes without a step before the next cast, so the query has to use the object's
  // present layer.
  GameObject::Find("Zone")->SetLayer(kUnseen);
  EXPECT_EQ(Physics::PointerTarget(ray, ~(1 << kUnseen)), GameObject::Find("Wall"))
      << "a layer the camera does not see";
  // No mask is passed to the next call, so it is the default mask that must leave this layer out.
  GameObject::Find("Zone")->SetLayer(Physics::IgnoreRaycastLayer);
  EXPECT_EQ(Physics::PointerTarget(ray), GameObject::Find("Wall"));
  EXPECT_EQ(Physics::PointerTarget(engine::Ray({0, 1, 0}, {0, 0, -1})), nullptr);
}

// Two child boxes share the body of their parent. A hit must name the child as its collider but
// the parent as its body and transform.
TEST_F(RaycastTest, ChildCollidersOfABodyAnswerForThemselves) {
  auto& cart = GameObject::Create("Cart");
  cart.transform().SetPosition({5, 1, 0});
  cart.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  auto& near = GameObject::Create("Near", &cart.transform());
  near.transform().SetLocalPosition({0, 0, -1});
  near.AddComponent<engine::BoxCollider>();
  auto& far = GameObject::Create("Far", &cart.transform());
  far.transform().SetLocalPosition({0, 0, 1});
  far.AddComponent<engine::BoxCollider>();

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({5, 1, -5}, {0, 0, 1}, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &near);
  // Near's centre is at world z 0 - 1 = -1 and its face at -1.5, which is 3.5 from the start at z
  // -5.
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({5, 1, 5}, {0, 0, -1}, hit));
  EXPECT_EQ(&hit.collider->gameObject(), &far);
  EXPECT_EQ(hit.rigidbody.get(), cart.GetComponent<engine::Rigidbody>());
  EXPECT_EQ(hit.transform.get(), &cart.transform());

  // Raises the child to world y 1 + 3 = 4, where the next ray runs and Near, still at y 1, is out
  // of its way. The step carries the child's new offset into the body's shape.
  far.transform().SetLocalPosition({0, 3, 1});
  stepper.Step();
  ASSERT_TRUE(Physics::Raycast({5, 4, 5}, {0, 0, -1}, hit)) << "a moved child moves in the body";
  EXPECT_EQ(&hit.collider->gameObject(), &far);
}

// Along +z from (-5, 1, -6): a lone pane of glass on a layer of its own, then a cart whose
// children are a trigger sensor, a shield on the props layer and a solid core, in that order.
// The cart is judged child by child: masking or skipping the ones in front lets the ray on to
// the next, and the glass, judged whole, stops nothing it may not hit.
TEST_F(RaycastTest, ABodysChildrenAreJudgedOneByOneBehindAMaskedLoneCollider) {
  constexpr int kGlassLayer = 9;
  physics_test::MakeBox("Glass", {-5, 1, -4}, {1, 1, 1}).SetLayer(kGlassLayer);
  auto& cart = GameObject::Create("Cart");
  cart.transform().SetPosition({-5, 1, 0});
  auto* body = &cart.AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  // Adds a unit box to the cart at the given z. The cart has its body already, so each child joins
  // that body instead of standing as a static collider.
  auto child = [&](const char* name, float z, int layer, bool trigger) {
    auto& go = GameObject::Create(name, &cart.transform());
    go.transform().SetLocalPosition({0, 0, z});
    go.SetLayer(layer);
    go.AddComponent<engine::BoxCollider>().SetIsTrigger(trigger);
  };
  child("Shield", -1, kPropsLayer, false);  // made first: the first child of the body
  child("Sensor", -2, 0, true);
  child("Core", 1, 0, false);
  stepper.Step();

  struct Case {
    int layerMask;
    QueryTriggerInteraction triggers;
    std::string expected;
  };
  const int glass = 1 << kGlassLayer;
  const int props = 1 << kPropsLayer;
  // From the start at z -6 the faces lie at 1.5 (Glass), 3.5 (Sensor), 4.5 (Shield) and 6.5
  // (Core); Core's, for instance, is at 0 + 1 - 0.5 = 0.5. Shield is the first child made but
  // Sensor is nearer, so distance has to decide, not child order. No shape on the ray's path is on
  // layer 3, hence the empty last row.
  const Case cases[] = {
      {Physics::AllLayers, QueryTriggerInteraction::Collide, "Glass@1.50"},
      {glass, QueryTriggerInteraction::Collide, "Glass@1.50"},
      {~glass, QueryTriggerInteraction::Collide, "Sensor@3.50"},
      {~glass, QueryTriggerInteraction::Ignore, "Shield@4.50"},
      {props, QueryTriggerInteraction::Collide, "Shield@4.50"},
      {~(glass | props), QueryTriggerInteraction::Collide, "Sensor@3.50"},
      {~(glass | props), QueryTriggerInteraction::Ignore, "Core@6.50"},
      {1 << 3, QueryTriggerInteraction::Collide, ""},
  };
  for (const Case& c : cases) {
    RaycastHit hit;
    std::string got;
    if (Physics::Raycast({-5, 1, -6}, {0, 0, 1}, hit, 100.0f, c.layerMask, c.triggers))
      got = hit.collider->gameObject().name() + "@" + std::to_string(hit.distance).substr(0, 4);
    EXPECT_EQ(got, c.expected) << "mask " << c.layerMask << " policy "
                               << static_cast<int>(c.triggers);
    if (got.starts_with("Core") || got.starts_with("Shield")) {
      EXPECT_EQ(hit.rigidbody.get(), body) << got;
    }
  }

  std::vector<std::string> names;
  for (const RaycastHit& h : Physics::RaycastAll({-5, 1, -6}, {0, 0, 1}, 100.0f, ~(glass | props),
                                                 QueryTriggerInteraction::Collide))
    names.push_back(h.collider->gameObject().name());
  // The mask takes out Glass and Shield, leaving two children of one body. Both must be listed, so
  // the query may not stop at one hit per body.
  EXPECT_EQ(names, (std::vector<std::string>{"Sensor", "Core"}));
}

TEST_F(RaycastTest, StaticShapesFollowTheirTransformsScale) {
  auto& wall = *GameObject::Find("Wall");
  RaycastHit hit;
  // Triggers are ignored throughout this test, since Zone's face at 2.5 would otherwise answer
  // before the wall at every scale.
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100.0f, Physics::AllLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);

  // At three times the size the wall's half depth is 1.5, so its face moves from 4.5 to 5 - 1.5 =
  // 3.5.
  wall.transform().SetLocalScale({3, 3, 3});
  stepper.Step();
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100.0f, Physics::AllLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);

  // Only the height becomes zero. The shape has no volume left, so the ray must go on to the ball
  // instead of meeting a degenerate box.
  wall.transform().SetLocalScale({1, 0, 1});
  stepper.Step();
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100.0f, Physics::AllLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ball") << "a flattened wall has nothing to hit";

  // Gives the wall its size back, which shows that a spell at zero scale does not remove it from
  // queries for good.
  wall.transform().SetLocalScale({1, 1, 1});
  stepper.Step();
  ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100.0f, Physics::AllLayers,
                               QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
}

// The step passes by colliders whose chain has not moved: a wall that stood still for steps must
// still follow a moved grandparent, a new parent and a new layer.
TEST_F(RaycastTest, AStillWallFollowsItsAncestorsItsNewParentAndItsLayer) {
  auto& base = GameObject::Create("Base");
  auto& arm = GameObject::Create("Arm", &base.transform());
  auto& wall = physics_test::MakeBox("Far", {0, 1, 20}, {1, 1, 1});
  wall.transform().SetParent(&arm.transform());
  // These steps let the wall count as standing still before anything above it in the hierarchy
  // moves.
  stepper.Step(5);
  // Gives the distance only when the named object is the nearest hit; a miss or a hit on something
  // else gives -1, which no expected distance equals. The mask leaves out the props layer, which
  // the last part of the test relies on.
  auto distanceTo = [](const std::string& name) {
    RaycastHit hit;
    const int mask = Physics::DefaultRaycastLayers & ~(1 << kPropsLayer);
    if (!Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100.0f, mask,
                          QueryTriggerInteraction::Ignore) ||
        hit.collider->gameObject().name() != name)
      return -1.0f;
    return hit.distance;
  };

  // Moves only the grandparent: the wall's world z becomes 20 - 16 = 4 and its face 3.5, while its
  // own local position stays the same.
  base.transform().SetPosition({0, 0, -16});
  stepper.Step();
  EXPECT_NEAR(distanceTo("Far"), 3.5f, 1e-3f) << "the grandparent moved";

  stepper.Step(5);
  auto& other = GameObject::Create("Other");
  other.transform().SetPosition({0, 0, 14});
  // Lets the new parent settle first, so that in the step after the reparenting the link itself is
  // the only change.
  stepper.Step(5);
  // Passing false keeps the local position, z 20, and not the world one. Under a parent at z 14
  // the wall lands at 34, behind Wall; kept in place it would still be at 4 and answer first.
  wall.transform().SetParent(&other.transform(), false);
  stepper.Step();
  EXPECT_NEAR(distanceTo("Wall"), 4.5f, 1e-3f) << "under its new parent it stands behind the wall";
  // Puts the wall at 20 - 17.5 = 2.5, with its face at 2.0.
  other.transform().SetPosition({0, 0, -17.5f});
  stepper.Step();
  EXPECT_NEAR(distanceTo("Far"), 2.0f, 1e-3f) << "and follows that parent";

  stepper.Step(5);
  // Nothing moves this time, so a step that looked only at transforms would pass the change by.
  wall.SetLayer(kPropsLayer);
  stepper.Step();
  EXPECT_NEAR(distanceTo("Wall"), 4.5f, 1e-3f) << "on a masked layer the ray passes it";
}

// A ray cast again at the same box is answered from what the last cast found; after any change
// in between, that answer must be bit for bit the one a fresh test gives.
TEST_F(RaycastTest, ARepeatedRayAnswersAsAFreshTestWhateverChangedInBetween) {
  auto& wall = *GameObject::Find("Wall");
  auto& ball = *GameObject::Find("Ball");
  // What one cast found, for comparing as a whole. A miss leaves the default values, so two misses
  // compare equal.
  struct Answer {
    bool hit = false;
    std::string name;
    float distance = 0.0f;
    Vector3 normal;
    bool operator==(const Answer&) const = default;
  };
  // Casts the very same ray each time, as a remembered answer needs. It falls from y 5 to the
  // wall's top at 1.5, drifting by 3.5 * 0.05 = 0.175 in x and 0.07 in z, and lands near (0.275,
  // 5.17), inside the wall's top face.
  auto cast = [](QueryTriggerInteraction triggers) {
    RaycastHit hit;
    Answer a;
    a.hit = Physics::Raycast({0.1f, 5, 5.1f}, {0.05f, -1, 0.02f}, hit, 10.0f, Physics::AllLayers,
                             triggers);
    if (a.hit) a = {true, hit.collider->gameObject().name(), hit.distance, hit.normal};
    return a;
  };
  struct Change {
    std::string what;
    std::function<void()> apply;
    std::string expected;
  };
  // The changes add up: each is applied to the scene the one before left, so their order matters.
  // The expected names are for casts that ignore triggers, which is why Cloud leaves the wall as
  // the answer.
  const Change changes[] = {
      {"nothing", [] {}, "Wall"},
      {"the wall rises",
       [&] {
         wall.transform().SetPosition({0, 1.25f, 5});
       },
       "Wall"},
      {"the wall grows",
       [&] {
         wall.GetComponent<engine::BoxCollider>()->SetSize({1, 2, 1});
       },
       "Wall"},
      {"the wall turns", [&] { wall.transform().SetRotation(engine::Quaternion::Euler(0, 0, 30)); },
       "Wall"},
      {"a ball comes above it",
       [&] {
         ball.transform().SetPosition({0.2f, 3.5f, 5.1f});
       },
       "Ball"},
      {"the ball leaves",
       [&] {
         ball.transform().SetPosition({0, 1, 8});
       },
       "Wall"},
      {"a trigger comes above it",
       [&] {
         physics_test::MakeBox("Cloud", {0, 4, 5}, {2, 0.5f, 2}, true);
       },
       "Wall"},
      {"the wall goes", [&] { wall.SetActive(false); }, "Ground"},
  };
  for (const Change& c : changes) {
    c.apply();
    stepper.Step();
    for (auto triggers : {QueryTriggerInteraction::Ignore, QueryTriggerInteraction::Collide}) {
      // The first cast meets whatever the memo held before the change, the second what the first
      // left there, and the third an empty memo. Clearing any earlier would make all three fresh.
      // In the second pass the memo also holds the answer for the other trigger policy, which must
      // not be given for this one.
      const Answer first = cast(triggers);
      const Answer again = cast(triggers);
      engine::PhysicsWorld::Get().rayMemo().Clear();
      const Answer fresh = cast(triggers);
      EXPECT_EQ(first, fresh) << c.what;
      EXPECT_EQ(again, fresh) << c.what;
    }
    // Agreement alone would also hold if all three casts were wrong in the same way, so the name
    // is checked on its own.
    EXPECT_EQ(cast(QueryTriggerInteraction::Ignore).name, c.expected) << c.what;
  }
  EXPECT_EQ(cast(QueryTriggerInteraction::Collide).name, "Cloud");
}

// The nearest hit as Bullet's own test finds it over every object, with the ray built as
// Physics::Raycast builds it.
struct BulletsHit {
  bool hit = false;
  float distance = 0;
  Vector3 normal;
  // The collider's object name, or "?" when the hit cannot be traced back to a collider.
  std::string name;
};

// Declared ahead because the unfiltered form below calls it, while its definition comes after the
// first test that needs it.
BulletsHit BulletsFilteredNearest(Vector3 origin, Vector3 direction, float length, int layerMask,
                                  bool triggers, const engine::Rigidbody* ignored);

BulletsHit BulletsNearest(Vector3 origin, Vector3 direction, float length) {
  return BulletsFilteredNearest(origin, direction, length, engine::Physics::AllLayers, true,
                                nullptr);
}

// Comparing bits allows no rounding tolerance and tells 0 from -0, which == on floats would not.
std::uint32_t Bits(float x) {
  return std::bit_cast<std::uint32_t>(x);
}

// Lone boxes are answered by the engine's own copy of Bullet's test; a sphere or a capsule
// (whose shapes a box's test would misread) and a body's compound of a box and a ball must
// still get Bullet's own answer. Either way the hit is Bullet's, bit for bit.
TEST_F(RaycastTest, TheNearestHitIsBulletsOwnForBoxesAndEveryOtherShape) {
  auto& crate = physics_test::MakeBox("Crate", {-6, 1, 14}, {2, 1, 1.5f});
  crate.transform().SetRotation(engine::Quaternion::Euler(10, 35, -5));
  auto& boulder = GameObject::Create("Boulder");
  boulder.transform().SetPosition({6, 1, 14});
  boulder.AddComponent<engine::SphereCollider>().SetRadius(0.8f);
  auto& pole = GameObject::Create("Pole");
  pole.transform().SetPosition({0, 1.5f, 16});
  auto& capsule = pole.AddComponent<engine::CapsuleCollider>();
  capsule.SetRadius(0.3f);
  capsule.SetHeight(3);
  auto& cart = GameObject::Create("Cart");
  cart.transform().SetPosition({0, 1, 20});
  cart.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  auto& bin = GameObject::Create("Bin", &cart.transform());
  bin.transform().SetLocalPosition({-1, 0, 0});
  bin.AddComponent<engine::BoxCollider>();
  auto& ball = GameObject::Create("Ball2", &cart.transform());
  ball.transform().SetLocalPosition({1, 0, 0});
  ball.AddComponent<engine::SphereCollider>().SetRadius(0.6f);
  // A body whose only shape is one turned box: unlike the cart it has no child colliders, and
  // unlike the crate it has a body.
  auto& hull = GameObject::Create("Hull");
  hull.transform().SetPosition({-12, 1, 20});
  hull.transform().SetRotation(engine::Quaternion::Euler(0, 20, 0));
  hull.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  hull.AddComponent<engine::BoxCollider>().SetSize({1.6f, 0.8f, 3.5f});
  stepper.Step();

  struct Ray {
    Vector3 origin;
    Vector3 direction;
    std::string expected;
  };
  // Some rays are chosen to tell the shapes apart. The boulder's third passes 0.75 above its
  // centre, with a radius of 0.8, and meets the curve at about x 5.72, where a box of that size
  // would answer at 5.2. The ray at x 0 from z 24 goes through the gap between Bin, which ends at
  // -0.5, and Ball2, which starts at 0.4, and must reach the pole behind the cart.
  const Ray rays[] = {
      {{-6.2f, 5, 14.1f}, {0.02f, -1, 0.01f}, "Crate"},
      {{-9, 1.3f, 13}, {1, 0.05f, 0.3f}, "Crate"},
      {{-6, 1.4f, 11}, {0.01f, 0.001f, 1}, "Crate"},
      {{10, 1, 14}, {-1, 0, 0}, "Boulder"},
      {{6, 5, 14.3f}, {0, -1, 0}, "Boulder"},
      {{3, 1.75f, 14}, {1, 0, 0}, "Boulder"},
      {{3, 1.5f, 16}, {-1, 0, 0}, "Pole"},
      {{0.7f, 3.6f, 16}, {-1, -1, 0}, "Pole"},
      {{0, 1, 24}, {0, 0, -1}, "Pole"},
      {{-1.3f, 1.2f, 24}, {0, 0, -1}, "Bin"},
      {{1.2f, 5, 20.1f}, {0, -1, 0}, "Ball2"},
      {{4, 1, 20}, {-1, 0, 0}, "Ball2"},
      {{-12.3f, 5, 20.4f}, {0, -1, 0}, "Hull"},
      {{-16, 1.1f, 19}, {1, 0, 0.2f}, "Hull"},
  };
  for (const Ray& r : rays) {
    RaycastHit hit;
    const bool ours = Physics::Raycast(r.origin, r.direction, hit, 50.0f, Physics::AllLayers,
                                       QueryTriggerInteraction::Collide);
    const BulletsHit bullets = BulletsNearest(r.origin, r.direction, 50.0f);
    ASSERT_EQ(ours, bullets.hit) << r.expected;
    if (!ours) continue;
    const std::string name = hit.collider->gameObject().name();
    EXPECT_EQ(name, r.expected);
    EXPECT_EQ(name, bullets.name);
    EXPECT_EQ(Bits(hit.distance), Bits(bullets.distance)) << name << " " << hit.distance;
    EXPECT_EQ(Bits(hit.normal.x), Bits(bullets.normal.x)) << name;
    EXPECT_EQ(Bits(hit.normal.y), Bits(bullets.normal.y)) << name;
    EXPECT_EQ(Bits(hit.normal.z), Bits(bullets.normal.z)) << name;
  }
}

// Bullet's own walk and closest-hit callback, filtered as the engine filters a query: a lone
// collider is judged before its test, a compound's children by their hits.
BulletsHit BulletsFilteredNearest(Vector3 origin, Vector3 direction, float length, int layerMask,
                                  bool triggers, const engine::Rigidbody* ignored) {
  auto& world = engine::PhysicsWorld::Get();
  // Stays null when no body is ignored, which switches off both comparisons with it below.
  const engine::BodySlot* skip = ignored ? engine::PhysicsWorld::SlotOf(*ignored) : nullptr;
  // The full filter for one collider. The last test shifts the mask down by the layer and keeps
  // the lowest bit: with ~(1 << 9), layer 9 gives 0 and is refused, while layer 0 gives 1.
  auto accepts = [&](const engine::ColliderSlot* slot) {
    if (!slot || !slot->collider || (skip && slot->body == skip)) return false;
    if (slot->trigger && !triggers) return false;
    return ((layerMask >> engine::PhysicsWorld::ValidLayer(slot->collider->gameObject().layer())) &
            1) != 0;
  };
  // Bullet's closest-hit callback with two hooks: one decides whether an object is tested at all,
  // the other whether a hit found on it counts.
  struct Filtered : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    std::function<bool(const btCollisionObject*)> before;
    std::function<bool(const btCollisionObject*, int)> after;
    int child = -1;
    // Does not call the base version, so Bullet's collision groups and masks play no part and only
    // the filter given here decides.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return before(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool inWorld) override {
      // For a compound, Bullet passes the index of the child it hit in m_triangleIndex. A lone
      // convex shape comes without shape info, and -1 then stands for the object itself.
      const int c = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      // Returning the fraction unchanged keeps the ray at its present length, so shapes behind a
      // refused hit can still be found. Handing the hit to the base first would shorten the ray to
      // it and lose them.
      if (!after(r.m_collisionObject, c)) return m_closestHitFraction;
      // Bullet reports only hits nearer than the last accepted one, so the child kept here belongs
      // to the final nearest hit.
      child = c;
      return ClosestRayResultCallback::addSingleResult(r, inWorld);
    }
  };
  const Vector3 dir = direction.normalized();
  const btVector3 from = engine::ToBt(origin);
  // The end point lies exactly length away, so a hit fraction times length is the distance: 0.25
  // of a ray of 20 is 5.
  Filtered bullet(from, engine::ToBt(origin + dir * length));
  // Chooses Bullet's GJK cast for convex shapes over its default one. The two can differ in the
  // last bits, which the bitwise comparison would report as a mismatch.
  bullet.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  bullet.before = [&](const btCollisionObject* o) {
    if (skip && engine::PhysicsWorld::BodyOf(o) == skip) return false;
    const engine::ColliderSlot* lone = world.ColliderOf(o, -1);
    // A compound has no single collider under index -1, so it is let through here and its children
    // are judged as they are hit.
    return !lone || accepts(lone);
  };
  bullet.after = [&](const btCollisionObject* o, int c) { return accepts(world.ColliderOf(o, c)); };
  world.dynamics().rayTest(from, bullet.m_rayToWorld, bullet);
  if (!bullet.hasHit()) return {};
  const auto* slot = world.ColliderOf(bullet.m_collisionObject, bullet.child);
  return {true, bullet.m_closestHitFraction * length,
          engine::FromBt(bullet.m_hitNormalWorld.normalized()),
          slot ? slot->collider->gameObject().name() : "?"};
}

// A heap of overlapping shapes: boxes standing, moving (on kinematic bodies) and turned, twins
// in the same place (where only the order of the test decides which is hit), balls, a compound
// cart, a trigger and a masked layer. Rays cross it every way, filtered every way; each answer
// must be the one Bullet's own walk finds.
TEST_F(RaycastTest, TheNearestHitMatchesBulletsWalkOverAHeapOfOverlappingShapes) {
  constexpr int kHiddenLayer = 9;
  std::uint32_t seed = 12345;
  // Steps a generator whose unsigned arithmetic wraps by definition. The top 24 bits divided by
  // 2^24 give a value from 0 up to but not including 1, and a float holds it exactly. The fixed
  // seed makes the same heap and rays on every run.
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  auto between = [&](float lo, float hi) { return lo + (hi - lo) * next(); };
  for (int i = 0; i < 40; ++i) {
    const std::string name = "Heap" + std::to_string(i);
    // Values in braces are evaluated from left to right, so x, y and z draw from the generator in
    // a fixed order.
    const Vector3 at{between(20, 26), between(0.5f, 3), between(-3, 3)};
    const Vector3 size{between(0.5f, 2.5f), between(0.5f, 2), between(0.5f, 2.5f)};
    auto& box = physics_test::MakeBox(name, at, size, i % 13 == 5);
    if (i % 3 == 1)
      box.transform().SetRotation(engine::Quaternion::Euler(next() * 90, next() * 90, 0));
    if (i % 7 == 3) box.SetLayer(kHiddenLayer);
    if (i % 4 == 2) box.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    // Every fifth box gets a twin, after its own rotation is set so that the copy matches. The
    // twin takes over neither the trigger flag nor the hidden layer: box 5 is a trigger but its
    // twin is solid, so ignoring triggers leaves the twin alone to answer.
    if (i % 5 == 0) {
      auto& twin = physics_test::MakeBox(name + "Twin", at, size);
      twin.transform().SetRotation(box.transform().rotation());
      // Varies the pairs: 0 and 20 are a standing box with a moving twin, in 10 and 30 both move,
      // and in the other four both stand still.
      if (i % 10 == 0) twin.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    }
  }
  for (int i = 0; i < 8; ++i) {
    auto& ball = GameObject::Create("Orb" + std::to_string(i));
    ball.transform().SetPosition({between(20, 26), between(0.5f, 3), between(-3, 3)});
    ball.AddComponent<engine::SphereCollider>().SetRadius(between(0.3f, 1.2f));
    if (i % 2 == 0) ball.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  }
  auto& cart = GameObject::Create("HeapCart");
  cart.transform().SetPosition({23, 1.5f, 0});
  cart.transform().SetRotation(engine::Quaternion::Euler(0, 30, 10));
  auto& cartBody = cart.AddComponent<engine::Rigidbody>();
  cartBody.SetIsKinematic(true);
  auto& bin = GameObject::Create("HeapBin", &cart.transform());
  bin.transform().SetLocalPosition({-0.8f, 0, 0});
  bin.AddComponent<engine::BoxCollider>().SetSize({1.5f, 1, 1});
  auto& knob = GameObject::Create("HeapKnob", &cart.transform());
  knob.transform().SetLocalPosition({0.8f, 0.3f, 0});
  knob.AddComponent<engine::SphereCollider>().SetRadius(0.7f);
  // A trigger among solid children, so one compound holds parts that a query may accept and parts
  // it may refuse.
  auto& flag = GameObject::Create("HeapFlag", &cart.transform());
  flag.transform().SetLocalPosition({0, 1, 0});
  flag.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
  // Standing shapes settle into the broadphase's fixed set, moving ones stay in the other.
  for (int i = 0; i < 4; ++i) stepper.Step();

  struct Filter {
    const char* name;
    int layerMask;
    QueryTriggerInteraction triggers;
    const engine::Rigidbody* ignored;
  };
  const Filter filters[] = {
      {"everything", Physics::AllLayers, QueryTriggerInteraction::Collide, nullptr},
      {"no triggers", Physics::AllLayers, QueryTriggerInteraction::Ignore, nullptr},
      {"hidden layer masked", ~(1 << kHiddenLayer), QueryTriggerInteraction::Ignore, nullptr},
      {"cart looked through", Physics::AllLayers, QueryTriggerInteraction::Collide, &cartBody},
  };
  int hits = 0;
  int twins = 0;
  for (int i = 0; i < 600; ++i) {
    const Vector3 origin{between(16, 30), between(-0.5f, 6), between(-7, 7)};
    // Aims at a point inside the heap's range, so many rays cross several shapes. The length is
    // drawn separately and may end short of them.
    const Vector3 target{between(20, 26), between(0.5f, 3), between(-3, 3)};
    Vector3 direction = target - origin;
    // Some rays run along an axis, as the wheels' mostly do.
    if (i % 4 == 0) direction = {0, -1, 0};
    const float length = between(1, 20);
    // Casts each ray under all four filters in turn, 600 * 4 = 2400 comparisons, so the same ray
    // follows itself with a different mask, trigger policy or ignored body.
    for (const Filter& f : filters) {
      RaycastHit hit;
      const bool ours = Physics::RaycastIgnoringBody(origin, direction, hit, length, f.layerMask,
                                                     f.triggers, f.ignored);
      const BulletsHit bullets =
          BulletsFilteredNearest(origin, direction, length, f.layerMask,
                                 f.triggers == QueryTriggerInteraction::Collide, f.ignored);
      ASSERT_EQ(ours, bullets.hit) << f.name << " ray " << i;
      if (!ours) continue;
      ++hits;
      const std::string name = hit.collider->gameObject().name();
      // Counts a hit when either side names a twin, before the names are compared.
      if (name.find("Twin") != std::string::npos || bullets.name.find("Twin") != std::string::npos)
        ++twins;
      ASSERT_EQ(name, bullets.name) << f.name << " ray " << i;
      ASSERT_EQ(Bits(hit.distance), Bits(bullets.distance)) << f.name << " ray " << i;
      ASSERT_EQ(Bits(hit.normal.x), Bits(bullets.normal.x)) << f.name << " ray " << i;
      ASSERT_EQ(Bits(hit.normal.y), Bits(bullets.normal.y)) << f.name << " ray " << i;
      ASSERT_EQ(Bits(hit.normal.z), Bits(bullets.normal.z)) << f.name << " ray " << i;
    }
  }
  // Without these two checks the test would also pass if every ray missed, or if none reached a
  // place where two shapes coincide.
  EXPECT_GT(hits, 0);
  EXPECT_GT(twins, 0) << "no ray met a twin, so the order of the tests went unchecked";
}

}  // namespace
