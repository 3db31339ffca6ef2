/*
 * Checks how renderers share or own materials, how a local box becomes world bounds, and how named
 * material properties map to fields. Several renderers can hold one material, and asking one of
 * them for its own replaces the shared pointer in that renderer alone. Nothing here needs a frame
 * to pass, so the stepper is never stepped.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/Stepper.h"

namespace engine {
namespace {

class RendererTest : public ::testing::Test {
 protected:
  MeshRenderer& MakeRenderer(const char* name) {
    return GameObject::Create(name).AddComponent<MeshRenderer>();
  }

  testing::Stepper stepper;
};

TEST_F(RendererTest, MaterialGivesThisRendererItsOwnCopyOnce) {
  auto paint = Material::Create("Jeep", Color::red());
  MeshRenderer& a = MakeRenderer("A");
  MeshRenderer& b = MakeRenderer("B");
  a.sharedMaterial = paint;
  b.sharedMaterial = paint;

  // The first call to material() copies the shared material and stores the copy back in
  // sharedMaterial, so later calls find it there and painting it leaves the other holders alone.
  std::shared_ptr<Material> own = a.material();
  EXPECT_NE(own, paint);
  EXPECT_EQ(own->name, "Jeep (Instance)");
  EXPECT_EQ(a.sharedMaterial, own);
  EXPECT_EQ(a.material(), own) << "one copy only";
  own->color = Color::blue();
  EXPECT_EQ(paint->color, Color::red());

  // A shared change shows on every renderer still holding the shared material.
  paint->mainTextureOffset = {0.5f, 0};
  EXPECT_EQ(b.sharedMaterial->mainTextureOffset, Vector2(0.5f, 0));

  auto green = Material::Create("Green", Color::green());
  a.SetMaterial(green);
  EXPECT_EQ(a.material(), green) << "a set material is already this renderer's own";
}

TEST_F(RendererTest, WorldBoundsHoldThePosedLocalBox) {
  MeshRenderer& r = MakeRenderer("Crate");
  r.localBounds = Bounds({0, 0.5f, 0}, {1, 1, 1});
  r.transform().SetPosition({5, 0, 0});
  r.transform().SetLocalScale({4, 1, 1});
  r.transform().SetEulerAngles({0, 90, 0});
  // Scaling makes the box 4 long in x, and the quarter turn about y moves that length to z. The
  // centre lies on the turning axis, so only the position shifts it, to x = 5.
  const Bounds b = r.bounds();
  EXPECT_EQ(b.center, Vector3(5, 0.5f, 0));
  EXPECT_EQ(b.size(), Vector3(1, 1, 4));
}

TEST_F(RendererTest, NamedPropertiesReachTheMainColourAndOffset) {
  Material m;
  m.SetColor(Material::kColor, Color::yellow());
  EXPECT_EQ(m.color, Color::yellow());
  m.SetColor("OutlineColor", Color::green());
  EXPECT_EQ(m.GetColor("OutlineColor"), Color::green());
  // A colour that was never set reads as white, without being an error.
  EXPECT_EQ(m.GetColor("Unknown"), Color::white());
  m.SetTextureOffset(Material::kMainTexture, {-0.0075f, 0});
  EXPECT_EQ(m.mainTextureOffset, Vector2(-0.0075f, 0));
  m.SetFloat("Width", 2.0f);
  EXPECT_FLOAT_EQ(m.GetFloat("Width"), 2.0f);
  EXPECT_TRUE(m.HasProperty("Width"));
  EXPECT_FALSE(m.HasProperty("Unknown"));
}

}  // namespace
}  // namespace engine
