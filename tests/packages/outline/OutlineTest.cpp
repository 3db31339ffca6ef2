/*
 * Checks when an outline counts as visible by changing its colour, width, enabled state and object
 * one after another.
 */
#include "packages/outline/Outline.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Stepper.h"

namespace {

TEST(OutlineTest, ItIsDrawnOnlyWhenOnWideAndNotTransparent) {
  engine::testing::Stepper stepper{0.02};
  auto& outline = engine::GameObject::Create("Load").AddComponent<outline::Outline>();
  EXPECT_EQ(outline.outlineColor, engine::Color::white());
  EXPECT_EQ(outline.outlineMode, outline::Outline::Mode::OutlineAll);
  EXPECT_TRUE(outline.visible());

  outline.outlineColor = engine::Color::green();
  EXPECT_TRUE(outline.visible());
  outline.SetEnabled(false);
  EXPECT_FALSE(outline.visible());
  // Each condition is restored before the next one is broken, so every false result has a single
  // cause.
  outline.SetEnabled(true);
  outline.outlineWidth = 0.0f;
  EXPECT_FALSE(outline.visible());
  outline.outlineWidth = 4.0f;
  outline.outlineColor = engine::Color::clear();
  EXPECT_FALSE(outline.visible());
  outline.outlineColor = engine::Color::white();
  // The component itself is still enabled here; the inactive object alone hides it.
  outline.gameObject().SetActive(false);
  EXPECT_FALSE(outline.visible());
}

}  // namespace
