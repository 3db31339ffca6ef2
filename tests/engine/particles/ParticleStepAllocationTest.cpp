#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/AllocationCounter.h"
#include "engine/testing/Stepper.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;

// Hears the hits without keeping anything of them.
class HitCounter : public engine::Behaviour {
 public:
  int hits = 0;
  void OnParticleCollision(GameObject&) override { ++hits; }
};

// A water jet on a truck pouring onto a fire for good: once its buffers have grown, a step of
// it (emission, motion, ray tests and the hit callbacks on the jet, the truck and the fire)
// allocates nothing.
TEST(ParticleStepAllocationTest, AWarmJetStepsWithoutAllocating) {
  engine::testing::Stepper stepper{0.02};
  auto& truck = GameObject::Create("Truck");
  truck.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  auto& onTruck = truck.AddComponent<HitCounter>();
  auto& nozzle = GameObject::Create("Nozzle", &truck.transform());
  nozzle.transform().SetLocalPosition({0, 1, 0});
  auto& onJet = nozzle.AddComponent<HitCounter>();
  auto& jet = nozzle.AddComponent<engine::ParticleSystem>();
  jet.coneAngle = 3.0f;
  jet.startSpeed = 10.0f;
  jet.rateOverTime = 200.0f;
  jet.collision.enabled = true;
  jet.collision.collidesWithTriggers = true;
  auto& onFire =
      physics_test::MakeBox("Fire", {0, 1, 6}, {3, 3, 1}, true).AddComponent<HitCounter>();
  stepper.Step(100);
  ASSERT_GT(onFire.hits, 0);

  const int before = onFire.hits;
  const long allocated = engine::testing::ThreadAllocations();
  for (int i = 0; i < 50; ++i) jet.Simulate(0.02f);
  EXPECT_EQ(engine::testing::ThreadAllocations() - allocated, 0);
  EXPECT_EQ(onFire.hits - before, 50) << "a hit every step";
  EXPECT_EQ(onJet.hits, onFire.hits);
  EXPECT_EQ(onTruck.hits, onFire.hits);
}

}  // namespace
