/*
 * Checks the tweens for UI properties: anchored position, alpha, fill amount and colour. Each test
 * uses a fresh panel, runs in steps of 0.02 s and reads the property back from the component.
 */
#include "packages/tween/UiTweens.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/Stepper.h"
#include "packages/tween/Tweening.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

class UiTweensTest : public ::testing::Test {
 protected:
  engine::testing::Stepper stepper{0.02};
  GameObject& panel = GameObject::CreateWith<engine::RectTransform>("Panel");
  engine::RectTransform& rect = static_cast<engine::RectTransform&>(panel.transform());
};

TEST_F(UiTweensTest, AnchoredPositionOnBothAxesOrOne) {
  rect.SetAnchoredPosition(Vector2(0.0f, 50.0f));
  tween::AnchorMoveX(rect, -300.0f, 0.5f).SetEase(tween::Ease::InQuad);
  stepper.Step(25);
  EXPECT_EQ(rect.anchoredPosition().x, -300.0f);
  EXPECT_NEAR(rect.anchoredPosition().y, 50.0f, 1e-4f);
  tween::AnchorMoveY(rect, 244.0f, 0.8f).SetEase(tween::Ease::OutBack);
  // The delay keeps this tween from writing during the next 40 steps, when the y move finishes. It
  // then runs from step 50 to step 100, well within the 140 that are taken.
  tween::AnchorMove(rect, Vector2(10.0f, 20.0f), 1.0f).SetDelay(1.0f);
  stepper.Step(40);
  EXPECT_NEAR(rect.anchoredPosition().y, 244.0f, 1e-3f);
  stepper.Step(100);
  EXPECT_TRUE(rect.anchoredPosition() == Vector2(10.0f, 20.0f));
}

TEST_F(UiTweensTest, FadesChangeOnlyTheAlpha) {
  auto& group = panel.AddComponent<engine::CanvasGroup>();
  group.SetAlpha(0.0f);
  auto& textObject = GameObject::CreateWith<engine::RectTransform>("Label", &rect);
  auto& text = textObject.AddComponent<engine::Text>();
  // The three colour channels differ from each other and from the alpha, so a fade that touched or
  // mixed them would show.
  text.SetColor(Color(1.0f, 0.5f, 0.25f, 1.0f));
  tween::Fade(group, 1.0f, 1.0f);
  tween::Fade(text, 0.0f, 0.5f);
  stepper.Step(25);
  EXPECT_EQ(text.color(), Color(1.0f, 0.5f, 0.25f, 0.0f));
  stepper.Step(25);
  EXPECT_EQ(group.alpha(), 1.0f);
}

TEST_F(UiTweensTest, FillAmountAndColourOfAnImage) {
  auto& image = panel.AddComponent<engine::Image>();
  image.SetFillAmount(0.0f);
  tween::Fill(image, 2.0f / 3.0f, 1.0f).SetEase(tween::Ease::Linear);
  tween::ColorTo(image, Color::red(), 1.0f);
  stepper.Step(25);
  // Linear easing puts half time at half of 2/3.
  EXPECT_NEAR(image.fillAmount(), 1.0f / 3.0f, 1e-4f);
  stepper.Step(25);
  EXPECT_EQ(image.fillAmount(), 2.0f / 3.0f);
  EXPECT_EQ(image.color(), Color::red());
  EXPECT_EQ(tween::Kill(panel), 0) << "both finished and are gone";
}

TEST_F(UiTweensTest, ATweenDiesWithItsComponent) {
  auto& image = panel.AddComponent<engine::Image>();
  image.SetFillAmount(0.0f);
  auto fill = tween::Fill(image, 1.0f, 1.0f);
  stepper.Step(10);
  // Only the image goes; the panel lives on, so the tween has to be tied to the component and not
  // just to its object.
  engine::Destroy(image);
  stepper.Step(50);
  EXPECT_FALSE(fill.IsActive());
}

}  // namespace
