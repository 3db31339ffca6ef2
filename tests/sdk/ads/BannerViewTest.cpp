/*
 * Drives a banner view through loading, hiding, showing and destroying against a scripted ad
 * network, and checks which events reach its listeners and in what order. A fixture holds one
 * stepper and one log; the watched views write their events into that log. Nothing arrives inside
 * a call: a load or show takes effect in the listeners after the stepper has moved some frames on.
 * Network answers are queued per ad unit before the load that consumes them, so each test uses its
 * own unit names.
 */
#include "sdk/ads/BannerView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Screen.h"
#include "engine/testing/Stepper.h"
#include "engine/time/Time.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/MobileAds.h"

namespace sdk::ads {
namespace {

using Lines = std::vector<std::string>;

class Banners : public ::testing::Test {
 protected:
  void SetUp() override { MobileAds::SetRaiseAdEventsOnMainThread(true); }

  // The listeners capture the fixture, not the view, so several views in one test share one log.
  // They are attached before the view is handed out, so no event of a later load can be missed.
  std::shared_ptr<BannerView> Watched(const std::string& unit) {
    auto view = BannerView::Create(unit, AdSize::Banner(), AdPosition::Bottom);
    view->onLoaded.AddListener([this] { log.push_back("loaded"); });
    view->onLoadFailed.AddListener(
        [this](const AdError& e) { log.push_back("failed " + e.message); });
    view->onImpression.AddListener([this] { log.push_back("impression"); });
    view->onPaid.AddListener([this](const AdValue& v) { log.push_back("paid " + v.ToString()); });
    return view;
  }

  engine::testing::Stepper stepper;
  Lines log;
};

TEST_F(Banners, AHiddenBannerLoadsUnseenAndIsSeenWhenFirstShown) {
  auto view = Watched("banner-1");
  // Hiding before the load separates the two halves of the sequence: filling the ad gives
  // "loaded", while impression and paid wait for the view to be seen.
  view->Hide();
  view->LoadAd({});
  EXPECT_TRUE(log.empty());
  stepper.Step(3);
  EXPECT_EQ(log, (Lines{"loaded"}));
  EXPECT_TRUE(view->loaded());
  EXPECT_FALSE(view->visible());

  view->Show();
  stepper.Step(3);
  EXPECT_EQ(log, (Lines{"loaded", "impression",
                        "paid " + AdsNetwork::TypicalValue(AdFormat::Banner).ToString()}));
  // Hiding and showing the same loaded ad again must not count as a new view, so the log stays at
  // its three lines and one paid value.
  view->Hide();
  view->Show();
  stepper.Step(3);
  EXPECT_EQ(log.size(), 3u) << "one impression per loaded ad";
  ASSERT_EQ(view->PaidValues().size(), 1u);
}

TEST_F(Banners, AFailedLoadThenARetryThatFills) {
  // The error answers the first load alone; the retry finds nothing queued and gets the network's
  // ordinary fill.
  AdsNetwork::QueueError("banner-2", AdError::NetworkError());
  auto view = Watched("banner-2");
  view->LoadAd({});
  stepper.Step(3);
  EXPECT_EQ(log, (Lines{"failed Network error."}));
  EXPECT_FALSE(view->loaded());
  view->LoadAd({});
  stepper.Step(3);
  EXPECT_EQ(log.size(), 4u) << "loaded, then seen at once: the view is visible";
  EXPECT_EQ(log[1], "loaded");
}

TEST_F(Banners, ANewerLoadSupersedesAnOlderOneAndADestroyedViewStaysQuiet) {
  // The older load would answer after five frames and the newer in the next one. Ten steps pass
  // both moments, so a single "loaded" shows that the older answer was discarded and not merely
  // late.
  AdsNetwork::QueueFill("banner-3", {}, Timing::AfterFrames(5));
  AdsNetwork::QueueFill("banner-3", {}, Timing::NextFrame());
  auto view = Watched("banner-3");
  view->Hide();
  view->LoadAd({});
  view->LoadAd({});
  stepper.Step(10);
  EXPECT_EQ(log, (Lines{"loaded"}));

  auto gone = Watched("banner-4");
  gone->LoadAd({});
  // Destroying comes while the load is still pending. The log keeps its one line from the first
  // view, and the later Show cannot make the view visible again.
  gone->Destroy();
  gone->Show();
  stepper.Step(5);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_FALSE(gone->visible());
}

TEST_F(Banners, SizesPositionsAndTheCollapsibleExtra) {
  engine::Screen::SetResolution(1080, 1920);
  engine::Screen::SetDpi(420.0f);
  const AdSize adaptive = AdSize::FullWidthAnchoredAdaptive(Orientation::Portrait);
  EXPECT_EQ(adaptive.kind(), AdSize::Kind::AnchoredAdaptive);
  // Width is in density-independent units: 1080 pixels * 160 / 420 dpi = 411.4, cut to 411.
  EXPECT_EQ(adaptive.width(), 411);
  EXPECT_EQ(adaptive.height(), 64);
  EXPECT_EQ(AdSize::Banner().width(), 320);
  EXPECT_EQ(AdSize::Banner().height(), 50);
  EXPECT_EQ(AdSize::MediumRectangle().height(), 250);
  engine::Screen::Reset();

  auto view = BannerView::Create("banner-5", AdSize::MediumRectangle(), 10, 20);
  EXPECT_EQ(view->point(), std::make_pair(10, 20));
  // An edge position replaces the pixel point, so the view holds one or the other.
  view->SetPosition(AdPosition::Top);
  EXPECT_EQ(view->position(), AdPosition::Top);
  EXPECT_FALSE(view->point());
  view->LoadAd({{{"collapsible", "bottom"}}, {}});
  EXPECT_TRUE(view->collapsible());
  auto requests = AdsNetwork::Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].format, AdFormat::Banner);
  EXPECT_EQ(requests[0].request.extras.at("collapsible"), "bottom");
}

}  // namespace
}  // namespace sdk::ads
