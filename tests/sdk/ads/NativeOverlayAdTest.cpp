/*
 * Loads a native ad and draws it over the game, checking when it counts as seen and how each way
 * of drawing is remembered. A loaded ad stays invisible until a template is rendered; the first
 * drawing brings one impression and one paid event. Each later drawing replaces the stored
 * rendering, so its size, position and point describe the latest call.
 */
#include "sdk/ads/NativeOverlayAd.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/testing/Stepper.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/MobileAds.h"

namespace sdk::ads {
namespace {

// Loads from one fixed unit and steps until the ad arrives. A failed load is not told apart from
// silence: both give null after 5 s, which the tests check first.
std::shared_ptr<NativeOverlayAd> LoadNative(engine::testing::Stepper& stepper,
                                            const NativeAdOptions& options) {
  std::shared_ptr<NativeOverlayAd> loaded;
  NativeOverlayAd::Load(
      "native-1", {}, options,
      [&](std::shared_ptr<NativeOverlayAd> ad, std::optional<AdError>) { loaded = ad; });
  stepper.StepUntil([&] { return loaded != nullptr; }, 5.0);
  return loaded;
}

TEST(NativeOverlayAd, LoadsWithItsOptionsAndIsSeenOnItsFirstDrawing) {
  engine::testing::Stepper stepper;
  MobileAds::SetRaiseAdEventsOnMainThread(true);
  NativeAdOptions options;
  // Set to a value of its own so that the check after loading can show that the ad carries the
  // options it was requested with.
  options.mediaAspectRatio = MediaAspectRatio::Square;
  options.adChoicesPlacement = AdChoicesPlacement::BottomLeft;
  auto ad = LoadNative(stepper, options);
  ASSERT_NE(ad, nullptr);
  EXPECT_EQ(ad->options().mediaAspectRatio, MediaAspectRatio::Square);
  EXPECT_FALSE(ad->visible());

  int impressions = 0;
  std::vector<AdValue> paid;
  // Listeners are attached before the first drawing, because that drawing starts the impression.
  ad->onImpression.AddListener([&] { ++impressions; });
  ad->onPaid.AddListener([&](const AdValue& v) { paid.push_back(v); });
  NativeTemplateStyle style;
  style.templateId = NativeTemplateStyle::kSmallTemplate;
  style.mainBackgroundColor = engine::Color::white();
  ad->RenderTemplate(style, AdPosition::Bottom);
  // Drawing again before any frame has passed moves the ad but must not earn a second impression
  // or payment.
  ad->RenderTemplate(style, 40, 120);
  stepper.Step(3);
  EXPECT_EQ(impressions, 1);
  EXPECT_EQ(paid, (std::vector<AdValue>{AdsNetwork::TypicalValue(AdFormat::Native)}));

  ad->Hide();
  EXPECT_FALSE(ad->visible());
  ad->Show();
  EXPECT_TRUE(ad->visible());
  // Destroyed while visible, so the check after it proves that Destroy hides the ad.
  ad->Destroy();
  EXPECT_FALSE(ad->visible());
}

TEST(NativeOverlayAd, TheFourFormsOfDrawing) {
  engine::testing::Stepper stepper;
  auto ad = LoadNative(stepper, {});
  ASSERT_NE(ad, nullptr);
  NativeTemplateStyle style;
  const AdSize size(300, 200);

  ad->RenderTemplate(style, AdPosition::Center);
  EXPECT_EQ(ad->rendering()->position, AdPosition::Center);
  // No size was given, so none is recorded and the field stays empty instead of holding a default.
  EXPECT_FALSE(ad->rendering()->size);

  ad->RenderTemplate(style, 40, 120);
  EXPECT_EQ(ad->rendering()->point, std::make_pair(40, 120));
  // The pixel point replaces the earlier Center; a leftover position would make the placement
  // ambiguous.
  EXPECT_FALSE(ad->rendering()->position);

  ad->RenderTemplate(style, size, AdPosition::Top);
  EXPECT_EQ(ad->rendering()->size, size);
  EXPECT_EQ(ad->rendering()->position, AdPosition::Top);

  ad->RenderTemplate(style, size, 5, 6);
  EXPECT_EQ(ad->rendering()->size, size);
  EXPECT_EQ(ad->rendering()->point, std::make_pair(5, 6));
  // The style was never given a template, so this is the default template id.
  EXPECT_EQ(ad->rendering()->style.templateId, "medium");
}

}  // namespace
}  // namespace sdk::ads
