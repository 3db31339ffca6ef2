#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color32.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/testing/Stepper.h"

namespace {

using engine::Color32;
using engine::GameObject;

// A photo-sized render goes in bands on threads of its own: a pillar standing through the whole
// view fills its column in every row, band edges included, and the picture is the same each time.
TEST(RasterizerThreadsTest, APhotoSizedRenderDrawsEveryRowOfEveryBand) {
  engine::testing::Stepper stepper;
  GameObject& eye = GameObject::Create("Eye");
  auto& camera = eye.AddComponent<engine::Camera>();
  camera.clearFlags = engine::CameraClearFlags::Skybox;
  camera.targetTexture = engine::RenderTexture::Create(1080, 1920);
  GameObject& pillar = GameObject::Create("Pillar");
  pillar.transform().SetPosition({0.0f, 0.0f, 10.0f});
  auto& renderer = pillar.AddComponent<engine::MeshRenderer>();
  renderer.localBounds = engine::Bounds({}, {2.0f, 40.0f, 1.0f});
  renderer.sharedMaterial = engine::Material::Create("Pillar", engine::Color::red());

  camera.Render();
  const std::vector<Color32> first = camera.targetTexture->pixels();
  for (int y = 0; y < 1920; ++y)
    ASSERT_EQ(camera.targetTexture->GetPixel(540, y), Color32(255, 0, 0, 255)) << "row " << y;
  EXPECT_NE(camera.targetTexture->GetPixel(0, 1919), Color32(255, 0, 0, 255)) << "sky beside it";
  camera.Render();
  EXPECT_EQ(camera.targetTexture->pixels(), first);
}

}  // namespace
