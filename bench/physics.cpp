// One fixed step of a level-sized world: a ground, 200 static boxes, 20 triggers, one car on four
// wheels and 10 dynamic props, through the engine's physics layer and through a bare Bullet
// world built the same way.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FrameHooks.h"
#include "engine/testing/Stepper.h"
#include "tests/engine/physics/PhysicsFixture.h"
#include "tests/packages/vehicle/CarFixture.h"

namespace {

// Fifty of these steps make one simulated second, so the 50 warm-up steps of BareWorld match the
// engine level's StepFor(1.0).
constexpr float kStep = 0.02f;

// A grid of 20 columns and 10 rows, 6 m apart, where the integer division picks the row. Box 45 is
// column 5, row 2: x = -60 + 30 = -30 and z = 20 + 12 = 32.
btVector3 BoxAt(int i) {
  return btVector3(-60.0f + 6.0f * (i % 20), 1.0f, 20.0f + 6.0f * (i / 20));
}
btVector3 TriggerAt(int i) {
  return btVector3(-30.0f + 6.0f * i, 1.0f, -20.0f);
}
btVector3 PropAt(int i) {
  return btVector3(-10.0f + 2.0f * i, 3.0f, 8.0f);
}

// Sizes here are full extents, while btBoxShape takes half extents: {4, 2, 4} for a zone matches
// btVector3(2, 1, 2) in BareWorld. Change both together, or the two worlds stop being comparable.
void BuildLevel() {
  physics_test::MakeGround();
  for (int i = 0; i < 200; ++i) {
    const btVector3 p = BoxAt(i);
    physics_test::MakeBox("Block", {p.x(), p.y(), p.z()}, {2, 2, 2});
  }
  for (int i = 0; i < 20; ++i) {
    const btVector3 p = TriggerAt(i);
    physics_test::MakeBox("Zone", {p.x(), p.y(), p.z()}, {4, 2, 4}, true);
  }
  car_test::MakeCar();
  for (int i = 0; i < 10; ++i) {
    const btVector3 p = PropAt(i);
    auto& prop = physics_test::MakeBox("Prop", {p.x(), p.y(), p.z()}, {1, 1, 1});
    prop.AddComponent<engine::Rigidbody>().SetMass(20.0f);
  }
}

// The same level straight on Bullet: static objects, no-response triggers, a car body held up by
// four ray-cast springs, and the props.
class BareWorld {
 public:
  BareWorld() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    AddStatic(ground_, btVector3(0, -0.5f, 0), false);
    for (int i = 0; i < 200; ++i) AddStatic(block_, BoxAt(i), false);
    for (int i = 0; i < 20; ++i) AddStatic(zone_, TriggerAt(i), true);
    // The body's origin is its centre of mass, so raising the box keeps that point low in the
    // shell. The child must be in place before AddBody, which computes the inertia from the shape.
    carShell_.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.4f, 0)),
                            &shellBox_);
    car_ = AddBody(carShell_, btVector3(0, 0.5f, 0), 1200.0f);
    for (int i = 0; i < 10; ++i) AddBody(prop_, PropAt(i), 20.0f);
  }

  // The world holds raw pointers and outlives the two vectors, which are declared after it.
  // Removing the objects first leaves it nothing dangling to visit in its own destructor.
  ~BareWorld() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    for (auto& o : statics_) world_.removeCollisionObject(o.get());
  }

  // Bullet clears applied forces at the end of a step, so the springs are worked out anew on each
  // call and must be applied before stepSimulation.
  void Step() {
    const btTransform& t = car_->getWorldTransform();
    const btVector3 up = t.getBasis().getColumn(1);
    const btVector3 mounts[] = {
        {-0.8f, -0.1f, 1.3f}, {0.8f, -0.1f, 1.3f}, {-0.8f, -0.1f, -1.3f}, {0.8f, -0.1f, -1.3f}};
    for (const btVector3& m : mounts) {
      // The mounts sit at y = -0.1, just below the shell's underside at 0.4 - 0.45 = -0.05, so the
      // downward ray starts outside the car's own shape.
      const btVector3 from = t * m;
      const btVector3 to = from - up * 0.6f;
      btCollisionWorld::ClosestRayResultCallback ray(from, to);
      world_.rayTest(from, to, ray);
      if (!ray.hasHit()) continue;
      const float travel = ray.m_closestHitFraction * 0.6f - 0.35f;
      const btVector3 arm = ray.m_hitPointWorld - t.getOrigin();
      const float extending = car_->getVelocityInLocalPoint(arm).dot(up);
      // Spring minus damper, clamped so that a wheel never pulls the car down. At the start height
      // of 0.5 the hit is 0.4 m away, travel is 0.05 and the force is 50000 * 0.075 = 3750 N,
      // against a weight per wheel of 1200 * 9.81 / 4 = 2943 N.
      const float force = std::max(0.0f, 50000.0f * (0.125f - travel) - 5000.0f * extending);
      car_->applyForce(up * force, arm);
    }
    // Bullet puts a resting body to sleep, which would take the car out of the work being
    // measured.
    car_->activate(true);
    // With zero substeps Bullet takes one step of exactly kStep, without accumulating or
    // interpolating time.
    world_.stepSimulation(kStep, 0);
  }

 private:
  void AddStatic(btCollisionShape& shape, btVector3 at, bool trigger) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(&shape);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    if (trigger)
      o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world_.addCollisionObject(o.get());
    statics_.push_back(std::move(o));
  }

  btRigidBody* AddBody(btCollisionShape& shape, btVector3 at, float mass) {
    btVector3 inertia;
    shape.calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &shape, inertia);
    auto b = std::make_unique<btRigidBody>(info);
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    world_.addRigidBody(b.get());
    bodies_.push_back(std::move(b));
    return bodies_.back().get();
  }

  // Members are built from the top down, and the dispatcher and the world take pointers to members
  // above them, so this order must stay.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
  btBoxShape ground_{btVector3(200, 0.5f, 200)};
  btBoxShape block_{btVector3(1, 1, 1)};
  btBoxShape zone_{btVector3(2, 1, 2)};
  btBoxShape prop_{btVector3(0.5f, 0.5f, 0.5f)};
  btBoxShape shellBox_{btVector3(0.9f, 0.45f, 2.1f)};
  btCompoundShape carShell_;
  btRigidBody* car_ = nullptr;
  std::vector<std::unique_ptr<btCollisionObject>> statics_;
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

// The engine's fixed-step work: transforms in, wheels, one step, poses out, contacts.
void LayerStep() {
  engine::FrameHooks::Run(engine::FramePhase::PhysicsStep);
}

void BM_LayerFixedStep(benchmark::State& state) {
  engine::testing::Stepper stepper{kStep};
  BuildLevel();
  stepper.StepFor(1.0);
  for (auto _ : state) LayerStep();
}
BENCHMARK(BM_LayerFixedStep);

void BM_BareBulletFixedStep(benchmark::State& state) {
  BareWorld world;
  for (int i = 0; i < 50; ++i) world.Step();
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_BareBulletFixedStep);

// Both, step for step, so the ratio compares like with like.
void BM_LayerOverBullet(benchmark::State& state) {
  engine::testing::Stepper stepper{kStep};
  BuildLevel();
  stepper.StepFor(1.0);
  BareWorld world;
  for (int i = 0; i < 50; ++i) world.Step();
  using Clock = std::chrono::steady_clock;
  Clock::duration layer{};
  Clock::duration bare{};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    LayerStep();
    const auto t1 = Clock::now();
    world.Step();
    const auto t2 = Clock::now();
    layer += t1 - t0;
    bare += t2 - t1;
  }
  const double n = static_cast<double>(state.iterations());
  const double layerUs = std::chrono::duration<double, std::micro>(layer).count() / n;
  const double bareUs = std::chrono::duration<double, std::micro>(bare).count() / n;
  state.counters["layer_us"] = layerUs;
  state.counters["bullet_us"] = bareUs;
  // Above 1 the layer costs more than bare Bullet: 30 us against 20 us gives 1.5. A bare time of
  // zero reports 0 instead of dividing.
  state.counters["ratio"] = bareUs > 0.0 ? layerUs / bareUs : 0.0;
}
BENCHMARK(BM_LayerOverBullet);

}  // namespace

BENCHMARK_MAIN();
