#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/testing/Stepper.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::RaycastHit;
using engine::Vector3;

constexpr int kHiddenLayer = 9;

class Random {
 public:
  explicit Random(std::uint32_t seed) : seed_(seed) {}
  std::uint32_t Next() {
    seed_ = seed_ * 1664525u + 1013904223u;
    return seed_ >> 8;
  }
  float Between(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(Next()) / static_cast<float>(1u << 24);
  }
  bool OneIn(std::uint32_t n) { return Next() % n == 0; }
  Vector3 In(Vector3 lo, Vector3 hi) {
    return {Between(lo.x, hi.x), Between(lo.y, hi.y), Between(lo.z, hi.z)};
  }

 private:
  std::uint32_t seed_;
};

// A heap of shapes on the ground: standing and turned boxes, boxes on kinematic bodies that
// move between rounds (so both broadphase trees hold some), twins in the same place (only the
// order of the tests tells them apart), balls, a pole, tilted meshes off their objects' centres,
// triggers, a masked layer, a cart of a box and a ball, and a car's shell that its wheels look
// through.
struct Scene {
  std::vector<GameObject*> boxes;
  std::vector<engine::Rigidbody*> movers;
  std::vector<const engine::Rigidbody*> bodies;

  void Build(Random& random) {
    physics_test::MakeGround();
    for (int i = 0; i < 36; ++i) {
      const std::string name = "Box" + std::to_string(i);
      const Vector3 at = random.In({-6, 0.3f, -6}, {6, 2.5f, 6});
      const Vector3 size = random.In({0.3f, 0.2f, 0.3f}, {2.5f, 1.5f, 2.5f});
      auto& box = physics_test::MakeBox(name, at, size, random.OneIn(9));
      boxes.push_back(&box);
      if (random.OneIn(3))
        box.transform().SetRotation(
            engine::Quaternion::Euler(random.Between(0, 60), random.Between(0, 90), 0));
      if (random.OneIn(6)) box.SetLayer(kHiddenLayer);
      if (random.OneIn(4)) {
        auto& body = box.AddComponent<engine::Rigidbody>();
        body.SetIsKinematic(true);
        movers.push_back(&body);
        bodies.push_back(&body);
      }
      if (random.OneIn(6)) {
        auto& twin = physics_test::MakeBox(name + "Twin", at, size);
        twin.transform().SetRotation(box.transform().rotation());
      }
    }
    for (int i = 0; i < 6; ++i) {
      auto& ball = GameObject::Create("Ball" + std::to_string(i));
      ball.transform().SetPosition(random.In({-6, 0.3f, -6}, {6, 2.5f, 6}));
      ball.AddComponent<engine::SphereCollider>().SetRadius(random.Between(0.3f, 1.0f));
    }
    for (int i = 0; i < 4; ++i) {
      auto& ramp = GameObject::Create("Ramp" + std::to_string(i));
      ramp.transform().SetPosition(random.In({-6, 0, -6}, {6, 1.5f, 6}));
      ramp.transform().SetRotation(
          engine::Quaternion::Euler(random.Between(-25, 25), random.Between(0, 90), 0));
      ramp.AddComponent<engine::MeshCollider>().SetMeshBounds(
          engine::Bounds(random.In({-1, 0, -1}, {1, 0.5f, 1}), random.In({1, 0.2f, 1}, {3, 1, 3})));
    }
    auto& pole = GameObject::Create("Pole");
    pole.transform().SetPosition(random.In({-4, 1.5f, -4}, {4, 1.5f, 4}));
    auto& capsule = pole.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.3f);
    capsule.SetHeight(3);
    auto& cart = GameObject::Create("Cart");
    cart.transform().SetPosition(random.In({-4, 1, -4}, {4, 1.5f, 4}));
    cart.transform().SetRotation(engine::Quaternion::Euler(0, random.Between(0, 90), 8));
    auto& cartBody = cart.AddComponent<engine::Rigidbody>();
    cartBody.SetIsKinematic(true);
    movers.push_back(&cartBody);
    bodies.push_back(&cartBody);
    auto& bin = GameObject::Create("CartBin", &cart.transform());
    bin.transform().SetLocalPosition({-0.8f, 0, 0});
    bin.AddComponent<engine::BoxCollider>().SetSize({1.5f, 1, 1});
    auto& knob = GameObject::Create("CartKnob", &cart.transform());
    knob.transform().SetLocalPosition({0.8f, 0.3f, 0});
    knob.AddComponent<engine::SphereCollider>().SetRadius(0.6f);
    auto& car = GameObject::Create("Car");
    car.transform().SetPosition(random.In({-3, 2.5f, -3}, {3, 3, 3}));
    auto& carBody = car.AddComponent<engine::Rigidbody>();
    carBody.SetIsKinematic(true);
    movers.push_back(&carBody);
    bodies.push_back(&carBody);
    car.AddComponent<engine::BoxCollider>().SetSize({1.8f, 0.9f, 4.2f});
  }

  void Shuffle(Random& random) {
    for (engine::Rigidbody* body : movers)
      if (random.OneIn(2))
        body->transform().SetPosition(body->transform().position() +
                                      random.In({-0.5f, -0.1f, -0.5f}, {0.5f, 0.1f, 0.5f}));
  }
};

struct Ray {
  Vector3 origin;
  Vector3 direction;
  float length = 0;
  int layerMask = Physics::AllLayers;
  QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide;
  const engine::Rigidbody* ignored = nullptr;
  bool withHit = true;
};

// A ray set as callers make them: a car's four wheels down from its corners, and single rays
// of every kind, each with its own filter.
std::vector<Ray> SomeRays(Random& random, const Scene& scene) {
  std::vector<Ray> rays;
  const int count = 1 + static_cast<int>(random.Next() % 11);
  while (static_cast<int>(rays.size()) < count) {
    Ray r;
    r.origin = random.In({-7, -0.5f, -7}, {7, 4, 7});
    r.direction = random.In({-1, -1, -1}, {1, 1, 1});
    r.length = random.Between(0.2f, 12);
    switch (random.Next() % 8) {
      case 0: {
        // A car's wheels, looking through the car.
        const Vector3 centre = random.In({-6, 1, -6}, {6, 3, 6});
        const Vector3 down{random.Between(-0.05f, 0.05f), -1, random.Between(-0.05f, 0.05f)};
        const float reach = random.Between(0.5f, 3);
        const engine::Rigidbody* car = scene.bodies.back();
        for (float x : {-0.8f, 0.8f})
          for (float z : {1.3f, -1.3f})
            rays.push_back({centre + Vector3{x, 0, z}, down, reach, Physics::AllLayers,
                            QueryTriggerInteraction::Ignore, car});
        continue;
      }
      case 1: {
        // From inside a box, or from on top of it (a hit at the ray's start).
        const GameObject& box = *scene.boxes[random.Next() % scene.boxes.size()];
        const engine::Bounds bounds = box.GetComponent<engine::Collider>()->bounds();
        r.origin = bounds.center;
        if (random.OneIn(2)) r.origin.y = bounds.max().y - random.Between(0, 0.01f);
        r.direction = {random.Between(-0.2f, 0.2f), -1, random.Between(-0.2f, 0.2f)};
        break;
      }
      case 2:
        // Into the sky: nothing.
        r.direction = {random.Between(-0.1f, 0.1f), 1, 0};
        break;
      case 3:
        // Straight down, along an axis.
        r.direction = {0, -1, 0};
        break;
      case 4:
        // Casting nothing at all.
        if (random.OneIn(3)) r.direction = Vector3::zero();
        if (random.OneIn(2)) r.length = random.OneIn(2) ? 0.0f : -1.0f;
        if (random.OneIn(3)) r.length = std::numeric_limits<float>::quiet_NaN();
        if (random.OneIn(3)) r.withHit = false;
        break;
      default:
        break;
    }
    if (random.OneIn(3)) r.layerMask = ~(1 << kHiddenLayer);
    if (random.OneIn(2)) r.triggers = QueryTriggerInteraction::Ignore;
    if (random.OneIn(3)) r.ignored = scene.bodies[random.Next() % scene.bodies.size()];
    rays.push_back(r);
  }
  rays.resize(static_cast<size_t>(count));
  return rays;
}

std::uint32_t Bits(float x) {
  return std::bit_cast<std::uint32_t>(x);
}

// Everything a hit holds, bit for bit.
::testing::AssertionResult SameHit(const RaycastHit& a, const RaycastHit& b) {
  for (int i = 0; i < 3; ++i) {
    if (Bits(a.point[i]) != Bits(b.point[i]))
      return ::testing::AssertionFailure()
             << "point " << i << ": " << a.point[i] << " against " << b.point[i];
    if (Bits(a.normal[i]) != Bits(b.normal[i]))
      return ::testing::AssertionFailure()
             << "normal " << i << ": " << a.normal[i] << " against " << b.normal[i];
  }
  if (Bits(a.distance) != Bits(b.distance))
    return ::testing::AssertionFailure() << "distance " << a.distance << " against " << b.distance;
  if (a.collider.get() != b.collider.get())
    return ::testing::AssertionFailure()
           << "collider " << (a.collider ? a.collider->gameObject().name() : "none") << " against "
           << (b.collider ? b.collider->gameObject().name() : "none");
  if (a.rigidbody.get() != b.rigidbody.get()) return ::testing::AssertionFailure() << "body";
  if (a.transform.get() != b.transform.get()) return ::testing::AssertionFailure() << "transform";
  return ::testing::AssertionSuccess();
}

struct Seed {
  const char* name;
  std::uint32_t value;
};

void PrintTo(const Seed& seed, std::ostream* out) {
  *out << seed.name;
}

class RaycastBatchTest : public ::testing::TestWithParam<Seed> {
 protected:
  engine::testing::Stepper stepper{0.02};
};

// The batch must answer every ray exactly as one RaycastIgnoringBody each does, with the memo
// empty or holding the other rays' answers, into hits holding an earlier answer (which a ray
// that hits nothing leaves as it is, and whose handles a hit on the same collider keeps).
TEST_P(RaycastBatchTest, AnswersEveryRayAsOneRaycastEachDoes) {
  Random random(GetParam().value);
  Scene scene;
  scene.Build(random);
  // Standing shapes settle into the broadphase's fixed tree, moving ones stay in the other.
  stepper.Step(4);
  auto& memo = engine::PhysicsWorld::Get().rayMemo();
  int hits = 0;
  int atStart = 0;
  int misses = 0;
  for (int round = 0; round < 150; ++round) {
    scene.Shuffle(random);
    stepper.Step();
    const std::vector<Ray> rays = SomeRays(random, scene);
    // Each ray's hit starts as the same earlier answer on both sides.
    RaycastHit earlier;
    Physics::Raycast(random.In({-6, 3, -6}, {6, 4, 6}), {0, -1, 0}, earlier, 10.0f);
    std::vector<RaycastHit> expected(rays.size(), earlier);
    std::vector<bool> found(rays.size(), false);
    memo.Clear();
    for (size_t i = 0; i < rays.size(); ++i) {
      const Ray& r = rays[i];
      if (r.withHit)
        found[i] = Physics::RaycastIgnoringBody(r.origin, r.direction, expected[i], r.length,
                                                r.layerMask, r.triggers, r.ignored);
    }
    for (bool warm : {false, true}) {
      if (!warm) memo.Clear();
      std::vector<RaycastHit> actual(rays.size(), earlier);
      std::vector<Physics::RayQuery> queries;
      for (size_t i = 0; i < rays.size(); ++i) {
        const Ray& r = rays[i];
        queries.push_back({r.origin, r.direction, r.length, r.layerMask, r.triggers, r.ignored,
                           r.withHit ? &actual[i] : nullptr, !found[i]});
      }
      Physics::RaycastBatch(queries);
      for (size_t i = 0; i < rays.size(); ++i) {
        ASSERT_EQ(queries[i].found, found[i])
            << "round " << round << " ray " << i << " warm " << warm;
        ASSERT_TRUE(SameHit(actual[i], expected[i]))
            << "round " << round << " ray " << i << " warm " << warm;
      }
    }
    for (size_t i = 0; i < rays.size(); ++i) {
      if (!found[i]) {
        misses += rays[i].withHit;
        continue;
      }
      ++hits;
      atStart += expected[i].distance == 0.0f;
    }
  }
  // Every kind of answer came up, so none went unchecked.
  EXPECT_GT(hits, 100);
  EXPECT_GT(misses, 100);
  EXPECT_GT(atStart, 5);
}

INSTANTIATE_TEST_SUITE_P(Scenes, RaycastBatchTest,
                         ::testing::Values(Seed{"Seed1", 1}, Seed{"Seed2", 2}, Seed{"Seed3", 3},
                                           Seed{"Seed4", 4}, Seed{"Seed5", 5}, Seed{"Seed6", 6}),
                         [](const ::testing::TestParamInfo<Seed>& info) {
                           return std::string(info.param.name);
                         });

// Without a physics world nothing is cast and nothing is found.
TEST(RaycastBatchNoWorldTest, FindsNothing) {
  engine::testing::Stepper stepper{0.02};
  RaycastHit hit;
  std::vector<Physics::RayQuery> queries(3);
  for (auto& q : queries) {
    q.direction = {0, -1, 0};
    q.maxDistance = 5;
    q.hit = &hit;
    q.found = true;
  }
  Physics::RaycastBatch(queries);
  for (const auto& q : queries) EXPECT_FALSE(q.found);
}

}  // namespace
