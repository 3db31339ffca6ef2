/*
 * Checks that a trigger volume on a camera turns off the renderers of one layer while they overlap
 * it and turns them on again once they are out. The first test builds the camera and its props by
 * hand; the other two start the gameplay scene through the harness and move the car instead. Moves
 * are made by writing a transform, so the stepper has to run before their effect on the renderers
 * can be read.
 */
#include "game/Scripts/CameraMeshToggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Stepper.h"
#include "tests/game/Scripts/GamePlayHarness.h"

namespace {

using engine::Vector3;

constexpr int kScenery = 8;

// Adds the trigger collider whether or not the prop is drawn, so an undrawn one still meets the
// volume. The result is null when drawn is false.
engine::MeshRenderer* Prop(const std::string& name, Vector3 at, int layer, bool drawn) {
  auto& prop = engine::GameObject::Create(name);
  prop.transform().SetPosition(at);
  prop.SetLayer(layer);
  prop.AddComponent<engine::BoxCollider>().SetIsTrigger(true);
  return drawn ? &prop.AddComponent<engine::MeshRenderer>() : nullptr;
}

TEST(CameraMeshToggleTest, HidesTheMeshesOfItsLayerWhileTheyAreInsideItsVolume) {
  engine::testing::Stepper stepper{0.02};
  auto& camera = engine::GameObject::Create("Camera");
  camera.transform().SetPosition({0.0f, 0.0f, -50.0f});
  camera.AddComponent<engine::Rigidbody>().SetIsKinematic(true);
  camera.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
  camera.AddComponent<CameraMeshToggle>().targetLayer = kScenery;
  engine::MeshRenderer* scenery = Prop("Lamp", {0.0f, 0.0f, 0.0f}, kScenery, true);
  // Only 0.3 from the lamp, so it overlaps the volume as well and differs from the lamp by its
  // layer alone.
  engine::MeshRenderer* other = Prop("Sign", {0.3f, 0.0f, 0.0f}, 0, true);
  // On the target layer but without a renderer: the toggle has to get through this contact with
  // nothing to hide.
  Prop("Bare", {-0.3f, 0.0f, 0.0f}, kScenery, false);
  // Runs with the camera still 50 units away, so the move below is a real entry rather than an
  // overlap present from the start.
  stepper.Step(2);

  camera.transform().SetPosition({0.0f, 0.0f, 0.0f});
  stepper.Step(2);
  EXPECT_FALSE(scenery->enabled());
  EXPECT_TRUE(other->enabled()) << "another layer";
  camera.transform().SetPosition({0.0f, 0.0f, 50.0f});
  stepper.Step(2);
  EXPECT_TRUE(scenery->enabled()) << "shown again once out of the volume";
}

TEST(CameraMeshToggleInGamePlayTest, TheCockpitCameraHidesARoadSignItPasses) {
  engine::testing::Stepper stepper{0.05};
  gameplaytest::ResetGameState();
  GameManager* game = gameplaytest::StartGamePlay(stepper);
  ASSERT_TRUE(game && game->GetCar);
  engine::GameObject* camera = gameplaytest::Find("Main Camera");
  ASSERT_NE(camera, nullptr);
  auto* toggle = camera->GetComponent<CameraMeshToggle>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->targetLayer, content::kSceneryLayer);
  engine::GameObject* sign = gameplaytest::Find("RoadSign2");
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->layer(), content::kSceneryLayer);
  auto* mesh = sign->GetComponent<engine::MeshRenderer>();
  stepper.StepFor(2.5);  // the camera sits in the cockpit by now
  EXPECT_TRUE(mesh->enabled()) << "far from the start";

  // The car beside the sign, facing along the road.
  const Vector3 beside{0.0f, 0.5f, sign->transform().position().z};
  game->GetCar->transform().SetPosition(beside);
  stepper.StepFor(1.0);
  EXPECT_FALSE(mesh->enabled());
  game->GetCar->transform().SetPosition({0.0f, 0.5f, 0.0f});
  stepper.StepFor(1.0);
  EXPECT_TRUE(mesh->enabled());
}

// What the hiding volume meets, by layer.
class VolumeListener : public engine::Component {
 public:
  // One element per entry in the order met; repeated layers are kept.
  std::vector<int> layers;
  void OnTriggerEnter(engine::Collider& other) override {
    layers.push_back(other.gameObject().layer());
  }
};

TEST(CameraMeshToggleInGamePlayTest, TheVolumeMeetsSceneryOnly) {
  engine::testing::Stepper stepper{0.05};
  gameplaytest::ResetGameState();
  GameManager* game = gameplaytest::StartGamePlay(stepper);
  ASSERT_TRUE(game && game->GetCar);
  engine::GameObject* volume = gameplaytest::Find("SceneryHideVolume");
  engine::GameObject* sign = gameplaytest::Find("RoadSign2");
  ASSERT_TRUE(volume && sign);
  // Joined after the scene has started, so only contacts from here on are recorded.
  auto& listener = volume->AddComponent<VolumeListener>();
  stepper.StepFor(2.5);
  EXPECT_TRUE(listener.layers.empty()) << "the car, the road and the cockpit sit inside it";
  game->GetCar->transform().SetPosition({0.0f, 0.5f, sign->transform().position().z});
  stepper.StepFor(1.0);
  // Without this check an empty list would let the loop below pass without comparing anything.
  ASSERT_FALSE(listener.layers.empty());
  for (int layer : listener.layers) EXPECT_EQ(layer, content::kSceneryLayer);
}

}  // namespace
