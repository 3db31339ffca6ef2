/*
 * Runs the tag system's sample component in a small physics scene and checks what it changes and
 * what it leaves alone. The first test sets up a tagged camera, a ball with a child mesh and a
 * tagged floor, then moves the ball and lets it fall while the camera has to follow. The second
 * starts the component with no camera at all and expects a warning.
 */
#include "game/Essentials/Tag System/Scripts/Demo/Demo.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Debug.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Stepper.h"
#include "game/Essentials/Tag System/Scripts/AllTags.h"
#include "game/Essentials/Tag System/Scripts/TagComponent.h"

namespace {

using Mirthwood::Essentials::TagSystem::AllTags;
using Mirthwood::Essentials::TagSystem::Demo;
using Mirthwood::Essentials::TagSystem::Tag;
using Mirthwood::Essentials::TagSystem::TagComponent;

// The sample keeps the camera at its first offset, paints its child mesh green and only looks
// at the tag of what it bumps into.
TEST(DemoTest, TheCameraKeepsItsOffsetTheMeshTurnsGreenAndCollisionsChangeNothing) {
  engine::testing::Stepper stepper;
  auto& camera = engine::GameObject::Create("Main Camera");
  camera.SetTag("MainCamera");
  camera.AddComponent<engine::Camera>();
  // Camera height 5 minus ball height 1 gives the offset (0, 4, -10) that has to hold after the
  // ball has moved.
  camera.transform().SetPosition({0.0f, 5.0f, -10.0f});

  auto& ball = engine::GameObject::Create("Ball");
  ball.transform().SetPosition({0.0f, 1.0f, 0.0f});
  ball.AddComponent<engine::BoxCollider>();
  ball.AddComponent<engine::Rigidbody>();
  auto& mesh = engine::GameObject::Create("Mesh", &ball.transform());
  auto& renderer = mesh.AddComponent<engine::MeshRenderer>();
  renderer.sharedMaterial = engine::Material::Create("Shared", engine::Color(1.0f, 0.0f, 0.0f));
  // Keeps a handle on the shared asset. Painting must go through the renderer's own material, or
  // every other user of the asset would turn green as well.
  const auto shared = renderer.sharedMaterial;
  // Added last, so the camera, the body and the child mesh all exist when the sample starts.
  ball.AddComponent<Demo>();

  auto& floor = engine::GameObject::Create("Floor");
  floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
  // Centred at -0.5 and 1 high, the floor has its top at y = 0. It reaches 10 units each way, so
  // the ball is still above it after moving to x = 3, z = 4.
  floor.AddComponent<engine::BoxCollider>().SetSize({20.0f, 1.0f, 20.0f});
  floor.AddComponent<TagComponent>().Tag = Tag::Create(AllTags::Water);

  stepper.Step();
  EXPECT_EQ(renderer.material()->color, engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(shared->color, engine::Color(1.0f, 0.0f, 0.0f)) << "the asset stays as it was";

  // This moves the ball in x and z, and the fall then changes y, so the offset is tested on all
  // three axes.
  ball.transform().SetPosition({3.0f, 1.0f, 4.0f});
  stepper.StepFor(1.0);  // it falls onto the tagged floor
  const engine::Vector3 offset = camera.transform().position() - ball.transform().position();
  EXPECT_NEAR(offset.x, 0.0f, 1e-4f);
  EXPECT_NEAR(offset.y, 4.0f, 1e-4f);
  EXPECT_NEAR(offset.z, -10.0f, 1e-4f);
  // Shows that the ball really fell; otherwise the y offset would have been checked without any
  // vertical movement.
  EXPECT_LT(ball.transform().position().y, 1.0f);
  EXPECT_TRUE(floor.GetComponent<TagComponent>()->IsTag(AllTags::Water));
}

TEST(DemoTest, WithoutAMainCameraItOnlyWarns) {
  engine::testing::Stepper stepper;
  engine::Debug::ClearLines();
  auto& ball = engine::GameObject::Create("Ball");
  ball.AddComponent<Demo>();
  // Several frames, so the updates after startup also run without a camera.
  stepper.Step(3);
  EXPECT_TRUE(engine::Debug::Contains("no main camera"));
}

}  // namespace
