/*
 * Checks how canvas groups on nested objects combine when read from a descendant: alphas multiply,
 * interaction is lost if a counted group denies it, and the walk upward ends at a group that
 * ignores its parents.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using engine::CanvasGroup;
using engine::GameObject;

TEST(CanvasGroupTest, NestedGroupsCombineUpToOneThatIgnoresItsParents) {
  engine::testing::Stepper stepper;
  auto& panel = GameObject::Create("Panel");
  auto& row = GameObject::Create("Row", &panel.transform());
  auto& cell = GameObject::Create("Cell", &row.transform());
  auto& outer = panel.AddComponent<CanvasGroup>();
  auto& inner = row.AddComponent<CanvasGroup>();
  outer.SetAlpha(0.5f);
  inner.SetAlpha(0.5f);
  outer.SetInteractable(false);
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(cell), 0.25f);
  EXPECT_FALSE(CanvasGroup::InteractableAt(cell));
  EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(cell));

  // The walk up from the cell now ends at the row's group, so the panel's 0.5 and its interactable
  // flag drop out.
  inner.SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(cell), 0.5f);
  EXPECT_TRUE(CanvasGroup::InteractableAt(cell));

  inner.SetEnabled(false);  // a disabled group counts for nothing, its ignore flag included
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(cell), 0.5f);
  EXPECT_FALSE(CanvasGroup::InteractableAt(cell));

  // Alpha reads back limited to 0..1.
  outer.SetAlpha(1.5f);
  EXPECT_FLOAT_EQ(outer.alpha(), 1.0f);
  outer.SetAlpha(-2.0f);
  EXPECT_FLOAT_EQ(outer.alpha(), 0.0f);
}

}  // namespace
