#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/Stepper.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::GameObject;
using engine::ParticleSystem;
using engine::Vector3;

// Counts OnParticleCollision by the name of the object it came with.
class HitLog : public engine::Behaviour {
 public:
  std::map<std::string, int> heard;
  void OnParticleCollision(GameObject& other) override { ++heard[other.name()]; }
};

class ParticleSystemTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};

  // A parked truck with a hood in front of its nozzle, aiming a jet at a fire 6 units ahead.
  ParticleSystem& Jet() {
    auto& truck = GameObject::Create("Truck");
    truck.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    truck.AddComponent<HitLog>();
    auto& hood = GameObject::Create("Hood", &truck.transform());
    hood.transform().SetLocalPosition({0, 1, 1.5f});
    hood.AddComponent<engine::BoxCollider>();
    auto& jet = Nozzle(truck);
    jet.collision.collidesWithTriggers = true;
    physics_test::MakeBox("Fire", {0, 1, 6}, {2, 2, 1}, true).AddComponent<HitLog>();
    return jet;
  }

  // Returns the live map, which grows with later steps. The named object must exist and carry a
  // HitLog, since neither lookup is checked.
  static const std::map<std::string, int>& Heard(const char* who) {
    return GameObject::Find(who)->GetComponent<HitLog>()->heard;
  }

  // A parked body with a plate across the jet's path, z units ahead of the jet's nozzle.
  static GameObject& PlatedBody(const std::string& name, float z, engine::Transform* parent) {
    auto& body = GameObject::Create(name, parent);
    body.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
    body.AddComponent<HitLog>();
    auto& plate = GameObject::Create(name + "Plate", &body.transform());
    plate.transform().SetPosition({0, 1, z});
    plate.AddComponent<engine::BoxCollider>();
    plate.AddComponent<HitLog>();
    return body;
  }

  // A straight jet along +z from (0, 1, 0), riding on whatever body it is put under.
  static ParticleSystem& Nozzle(GameObject& under) {
    auto& nozzle = GameObject::Create("Nozzle", &under.transform());
    nozzle.transform().SetPosition({0, 1, 0});
    nozzle.AddComponent<HitLog>();
    auto& jet = nozzle.AddComponent<ParticleSystem>();
    jet.coneAngle = 0.0f;
    jet.startSpeed = 10.0f;
    jet.rateOverTime = 50.0f;
    jet.collision.enabled = true;
    return jet;
  }

  static void ForgetHits() {
    for (const char* who : {"Near", "NearPlate", "Far", "FarPlate", "Nozzle"})
      if (GameObject* go = GameObject::Find(who)) go->GetComponent<HitLog>()->heard.clear();
  }
};

TEST_F(ParticleSystemTest, JetHittingATriggerTellsTheSystemTheVehicleAndTheFire) {
  ParticleSystem& jet = Jet();
  // One second in all. At speed 10 a particle needs about 0.55 s to reach the fire's face at z = 6
  // - 0.5 = 5.5, which leaves some 22 steps with hits, just above the 20 asked for below.
  const int steps = 50;
  float farthest = 0.0f;
  for (int i = 0; i < steps; ++i) {
    stepper.Step();
    for (const auto& p : jet.particles()) farthest = std::max(farthest, p.position.z);
  }
  EXPECT_TRUE(jet.isPlaying());
  EXPECT_GT(jet.particleCount(), 0);
  EXPECT_LE(farthest, 5.5f + 1e-3f) << "particles die at the fire's face";

  // at() throws on a missing key, so a jet that never hit counts as 0 and fails the expectation
  // instead.
  const int hitsOnNozzle = Heard("Nozzle").count("Fire") ? Heard("Nozzle").at("Fire") : 0;
  EXPECT_GT(hitsOnNozzle, 20) << "the jet reaches the fire through the truck's own hood";
  EXPECT_LE(hitsOnNozzle, steps) << "once per hit object and step";
  EXPECT_EQ(Heard("Truck"), (std::map<std::string, int>{{"Fire", hitsOnNozzle}}));
  EXPECT_EQ(Heard("Fire"), (std::map<std::string, int>{{"Nozzle", hitsOnNozzle}}));
  EXPECT_EQ(Heard("Nozzle").size(), 1u) << "nothing else was hit";
}

TEST_F(ParticleSystemTest, TriggersAreHitOnlyWhenTheModuleSaysSo) {
  ParticleSystem& jet = Jet();
  jet.collision.collidesWithTriggers = false;
  stepper.Step(50);
  EXPECT_TRUE(Heard("Fire").empty());
  float farthest = 0.0f;
  for (const auto& p : jet.particles()) farthest = std::max(farthest, p.position.z);
  EXPECT_GT(farthest, 7.0f) << "the jet passes through the fire";

  jet.collision.collidesWithTriggers = true;
  // ~1 clears bit 0 and leaves the other layer bits set. Triggers are allowed again by now, so the
  // mask alone has to keep the fire from being hit.
  jet.collision.collidesWith = ~1;  // everything but the fire's default layer
  stepper.Step(10);
  EXPECT_TRUE(Heard("Fire").empty());
}

// The jet passes the plate of the body it rides on and strikes the other one; moved onto the
// other body between steps, it swaps which plate it passes and whose object hears of the hits.
TEST_F(ParticleSystemTest, AJetMovedOntoAnotherBodyRidesOnThatOne) {
  GameObject& near = PlatedBody("Near", 1.5f, nullptr);
  GameObject& far = PlatedBody("Far", 3.5f, nullptr);
  ParticleSystem& jet = Nozzle(near);
  stepper.Step(20);
  EXPECT_GT(Heard("FarPlate").count("Nozzle"), 0u) << "through its own plate onto the far one";
  EXPECT_TRUE(Heard("NearPlate").empty());
  EXPECT_GT(Heard("Near").count("FarPlate"), 0u) << "the carrier's object hears of the hits";
  EXPECT_TRUE(Heard("Far").empty());

  jet.transform().SetParent(&far.transform());
  ForgetHits();
  stepper.Step(20);
  EXPECT_GT(Heard("NearPlate").count("Nozzle"), 0u) << "the near plate is no longer its own";
  EXPECT_TRUE(Heard("FarPlate").empty()) << "the far plate now is";
  EXPECT_GT(Heard("Far").count("NearPlate"), 0u) << "the new carrier hears of the hits";
  EXPECT_TRUE(Heard("Near").empty()) << "the old carrier hears nothing more";
}

// The jet rides on Near, itself carried by Far. Near's body goes first, then Far's: the jet then
// rides on Far and passes both plates, and at last on nothing, striking the near plate.
TEST_F(ParticleSystemTest, ACarrierDestroyedMidRunHandsOverToTheNextBodyUp) {
  GameObject& far = PlatedBody("Far", 3.5f, nullptr);
  GameObject& near = PlatedBody("Near", 1.5f, &far.transform());
  ParticleSystem& jet = Nozzle(near);
  stepper.Step(20);
  EXPECT_GT(Heard("FarPlate").count("Nozzle"), 0u);
  EXPECT_GT(Heard("Near").count("FarPlate"), 0u);

  engine::Destroy(near.GetComponent<engine::Rigidbody>());
  stepper.Step();
  ForgetHits();
  stepper.Step(20);
  EXPECT_TRUE(Heard("Nozzle").empty()) << "both plates are on Far's body now";
  EXPECT_TRUE(Heard("Far").empty());
  float farthest = 0.0f;
  for (const auto& p : jet.particles()) farthest = std::max(farthest, p.position.z);
  EXPECT_GT(farthest, 5.0f) << "the jet flies past both plates";

  engine::Destroy(far.GetComponent<engine::Rigidbody>());
  stepper.Step();
  ForgetHits();
  stepper.Step(20);
  EXPECT_GT(Heard("NearPlate").count("Nozzle"), 0u) << "nothing is passed once no body carries it";
  EXPECT_TRUE(Heard("Near").empty());
  EXPECT_TRUE(Heard("Far").empty());
  EXPECT_TRUE(jet.isPlaying());
}

TEST_F(ParticleSystemTest, EmissionLifetimeAndSeededDirections) {
  auto& go = GameObject::Create("Puff");
  auto& puff = go.AddComponent<ParticleSystem>();
  EXPECT_TRUE(puff.isPlaying()) << "plays on awake";
  puff.looping = false;
  puff.duration = 0.5f;
  puff.rateOverTime = 100.0f;
  puff.startLifetime = 0.3f;
  stepper.StepFor(0.2);
  // 100 per second over 0.2 s makes 20, and none has reached its 0.3 s lifetime yet.
  EXPECT_EQ(puff.particleCount(), 20);
  stepper.StepFor(0.4);
  EXPECT_FALSE(puff.isEmitting()) << "a non-looping cycle ends after its duration";
  // At 0.6 s emission has been over for 0.1 s, but particles born near 0.5 s live until about 0.8
  // s. The next check, at 0.9 s, is past that.
  EXPECT_TRUE(puff.isPlaying()) << "while its last particles live";
  stepper.StepFor(0.3);
  EXPECT_EQ(puff.particleCount(), 0);
  EXPECT_FALSE(puff.isPlaying());

  puff.coneAngle = 30.0f;
  std::vector<Vector3> first;
  std::vector<Vector3> second;
  for (auto* out : {&first, &second}) {
    // Clearing leaves just the eight new particles to compare, and reseeding right before Emit
    // gives both passes the same random sequence.
    puff.Clear();
    engine::Random::InitState(42);
    puff.Emit(8);
    for (const auto& p : puff.particles()) {
      out->push_back(p.velocity);
      EXPECT_LE(Vector3::Angle(Vector3::forward(), p.velocity), 30.0f + 1e-3f);
    }
  }
  EXPECT_EQ(first, second);
}

}  // namespace
