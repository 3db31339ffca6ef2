/*
 * Takes native ads through loading, showing, toggling and destroying, and checks the results in
 * log lines, in the list of requested unit IDs and on the ad objects. Tests call either NativeAd
 * directly or the AdManager in front of it, which also looks at whether the device is online. A
 * load finishes some frames after the call, so tests step the toolkit before they look at a unit's
 * ad. Where a unit index of -1 is given to a load, the rotation picks the unit.
 */
#include "game/AdMob/Scripts/NativeAd.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/LogLines.h"
#include "sdk/ads/AdsNetwork.h"
#include "sdk/ads/LoadOutcome.h"
#include "sdk/common/Journal.h"
#include "tests/game/AdMob/AdMobTestSupport.h"

namespace {

using namespace admob_test;
using sdk::ads::AdError;
using sdk::ads::AdPosition;
using sdk::ads::AdSize;
using sdk::ads::AdsNetwork;
using sdk::ads::LoadOutcome;
using Template = NativeAd::NativeAdTemplate;

class Native : public ::testing::Test {
 protected:
  AdManager& manager() { return *toolkit.kit.manager; }
  NativeAd& native() { return *toolkit.kit.native; }
  // Returns a reference into NativeAd's own list without a range check, so the index must be that
  // of a configured unit.
  NativeAd::NativeAdUnit& unit(int index) {
    return native()._nativeAdUnits[static_cast<std::size_t>(index)];
  }
  void Step(int frames = 1) { toolkit.stepper.Step(frames); }

  OnlineToolkit toolkit{0.1};
  Recorder log;
};

// With two units the three automatic loads go 0, 1, 0. Each first destroys the ad of the unit the
// rotation chose last, and only then moves on, so the second call destroys at index 0 and loads
// unit 1.
TEST_F(Native, AnAutomaticLoadFirstDestroysTheAdOfTheUnitChosenLast) {
  native().LoadNativeAd(-1, 0);
  EXPECT_EQ(CountLine("Destroying Native Ad at Index : 0 with ID : native-0"), 1)
      << "named even though unit 0 has no ad yet";
  EXPECT_EQ(CountLine("Loading Native Ad at Index : 0 with ID : native-0"), 1);
  Step(3);
  // Held here so that destroyed() can still be asked after the unit has given the ad up.
  const auto a = unit(0)._ad();
  ASSERT_TRUE(a && unit(0).isNativeLoaded());
  EXPECT_EQ(CountLine("Native ad Loaded."), 1);

  native().LoadNativeAd(-1, 0);
  EXPECT_TRUE(a->destroyed());
  EXPECT_FALSE(unit(0).IsAdAvailable());
  EXPECT_EQ(CountLine("Destroying Native Ad at Index : 0 with ID : native-0"), 2);
  Step(3);
  const auto b = unit(1)._ad();
  ASSERT_TRUE(b);
  // The last choice is now unit 1, so that ad goes, and the rotation wraps round to native-0.
  native().LoadNativeAd(-1, 0);
  EXPECT_EQ(CountLine("Destroying Native Ad at Index : 1 with ID : native-1"), 1);
  EXPECT_TRUE(b->destroyed());
  EXPECT_EQ(RequestedUnits(), (Lines{"native-0", "native-1", "native-0"}));
}

// Both units hold a loaded ad, so readiness cannot decide the show. The load at index 1 did not
// move lastAdIndex() from 0, and the show with -1 follows that index.
TEST_F(Native, ALoadAtAnIndexLeavesTheLastIndexSoANegativeShowTakesTheRotationsUnit) {
  native().LoadNativeAd(-1, 0);
  native().LoadNativeAd(1, 0);
  Step(3);
  ASSERT_EQ(native().lastAdIndex(), 0);
  native().ShowNativeAd(-1, 0);
  EXPECT_EQ(CountLine("Showing Native ad at index : 0 with ID : native-0"), 1);
  EXPECT_TRUE(unit(0)._ad()->rendering());
  EXPECT_FALSE(unit(1)._ad()->rendering());
}

// One template and how the SDK should draw it.
struct RenderCase {
  const char* name;
  Template::Pair customPosition;
  Template::Pair customSize;
  // In each case either this or the point is set, and the other stays empty; an empty size means
  // that none was passed on.
  std::optional<AdPosition> position;
  std::optional<std::pair<int, int>> point;
  std::optional<AdSize> size;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const RenderCase& c, std::ostream* os) {
  *os << c.name;
}

class NativeRender : public ::testing::TestWithParam<RenderCase> {};

TEST_P(NativeRender, ZeroCustomValuesFallBackToThePositionAndTheTemplatesOwnSize) {
  const RenderCase& c = GetParam();
  Toolkit::Options options;
  Template shape;
  shape.Position = AdPosition::TopLeft;
  shape.CustomPosition = c.customPosition;
  shape.CustomSize = c.customSize;
  // The shape under test sits at index 1 behind a default template, so the show below must honour
  // its template index to pass.
  options.nativeTemplates = {Template{}, shape};
  OnlineToolkit toolkit(0.1, options);
  toolkit.kit.native->LoadNativeAd(0, 0);
  toolkit.stepper.Step(3);
  toolkit.kit.manager->ShowNativeAd(0, 1);
  const auto drawn = toolkit.kit.native->_nativeAdUnits[0]._ad()->rendering();
  // Stops here if nothing was drawn, since the checks below dereference the result.
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->position, c.position);
  EXPECT_EQ(drawn->point, c.point);
  EXPECT_EQ(drawn->size, c.size);
}

// One non-zero number is enough to make a pair count: {5, 0} is drawn at the point (5, 0) and
// {320, 0} gives AdSize(320, 0). Only {0, 0} falls back. The names double as test names, so they
// must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    FourForms, NativeRender,
    ::testing::Values(
        RenderCase{
            "AtThePosition", {0, 0}, {0, 0}, AdPosition::TopLeft, std::nullopt, std::nullopt},
        RenderCase{
            "AtThePoint", {40, 120}, {0, 0}, std::nullopt, std::make_pair(40, 120), std::nullopt},
        RenderCase{"SizedAtThePosition",
                   {0, 0},
                   {300, 200},
                   AdPosition::TopLeft,
                   std::nullopt,
                   AdSize(300, 200)},
        RenderCase{"SizedAtThePoint",
                   {5, 0},
                   {320, 0},
                   std::nullopt,
                   std::make_pair(5, 0),
                   AdSize(320, 0)}),
    [](const ::testing::TestParamInfo<RenderCase>& info) { return info.param.name; });

TEST(NativeTemplate, TheStyleTakesTheBackgroundAndOnlyTheTextAreasThatOverride) {
  Template plain;
  plain._size = Template::Size::Medium;
  plain._bgColor = engine::Color::red();
  const sdk::ads::NativeTemplateStyle medium = plain.TemplateStyle();
  EXPECT_EQ(medium.templateId, "medium");
  ASSERT_TRUE(medium.mainBackgroundColor);
  EXPECT_EQ(medium.mainBackgroundColor->r, 1.0f);
  // Nothing was set to override in this template, so all four text areas stay empty in the style.
  EXPECT_FALSE(medium.primaryText || medium.secondaryText || medium.tertiaryText ||
               medium.callToActionText);

  Template styled;
  styled._size = Template::Size::Small;
  // The leading true makes this area override; the primary text keeps its default and so stays out
  // of the style.
  styled._callToActionText = {true, engine::Color::blue(), engine::Color::white(), 14,
                              sdk::ads::NativeTemplateFontStyle::Bold};
  const sdk::ads::NativeTemplateStyle small = styled.TemplateStyle();
  EXPECT_EQ(small.templateId, "small");
  EXPECT_FALSE(small.primaryText);
  ASSERT_TRUE(small.callToActionText);
  EXPECT_EQ(small.callToActionText->fontSize, 14);
  EXPECT_EQ(small.callToActionText->style, sdk::ads::NativeTemplateFontStyle::Bold);
}

// Showing the same ad twice leaves both sets of handlers on it, so one drawing's impression calls
// X and then Y and writes both log lines twice.
TEST_F(Native, EveryShowAddsItsHandlersToTheAdSoAnImpressionRunsEachShowsCallback) {
  manager().LoadNativeAd(0, 0, log.Callback("loaded"));
  Step(3);
  manager().ShowNativeAd(0, 0, log.Callback("X"));
  manager().ShowNativeAd(0, 0, log.Callback("Y"));
  Step(4);
  EXPECT_EQ(log.Names(), (Lines{"loaded", "X", "Y"}));
  EXPECT_EQ(CountLine("Native ad recorded an impression."), 2);
  EXPECT_EQ(CountLine("Native ad paid an impression."), 2) << "logged only, once per show";

  log.Clear();
  // Loading unit 0 again replaces its ad, and X and Y go with the old one. The log was cleared
  // first, so only Z may appear in it.
  native().LoadNativeAd(0, 0);
  Step(3);
  native().ShowNativeAd(0, 0, log.Callback("Z"));
  Step(4);
  EXPECT_EQ(log.Names(), (Lines{"Z"})) << "a new load drops the old ad with its handlers";
}

TEST_F(Native, ToggleHidesAndShowsTheDrawingWithoutDrawingItAgain) {
  native().LoadNativeAd(0, 0);
  native().LoadNativeAd(1, 0);
  Step(3);
  native().ShowNativeAd(0, 0);
  const auto ad = unit(0)._ad();
  manager().ToggleNativeAd(-1, false);
  EXPECT_FALSE(ad->visible());
  manager().ToggleNativeAd(0, true);
  EXPECT_TRUE(ad->visible());
  // Hiding and showing change the visibility of the drawing made by the one show; a second Render
  // entry would mean that it was drawn anew.
  EXPECT_EQ(sdk::Journal::Count("ads", "Render"), 1u);
  EXPECT_TRUE(manager().IsNativeAvailable(1));
  // Here -1 stands for both units, not for one chosen by the rotation.
  native().DestroyNativeAd(-1, true);
  EXPECT_FALSE(unit(0).isNativeLoaded() || unit(1).isNativeLoaded());
  EXPECT_FALSE(manager().IsNativeAvailable(1));
}

// The wait doubles with each failure, 2, 4 and then 8 s, while the rotation keeps alternating the
// units. Together that is 14 s, well inside the 30 s bound.
TEST_F(Native, AFailedAutomaticLoadIsRetriedOnTheNextUnitFromTwoSeconds) {
  AdsNetwork::SetStandingLoad(LoadOutcome::Failed(AdError::NoFill()));
  std::vector<float> times;
  std::size_t seen = 0;
  native().LoadNativeAd(-1, 0, {}, {}, log.Callback("failed"));
  toolkit.stepper.StepUntil(
      [&] {
        // Stamps each new request with the time of the frame in which it is first seen, so the
        // gaps are exact only to within a few frames; hence the tolerance below.
        for (; seen < RequestedUnits().size(); ++seen) times.push_back(engine::Time::time());
        return seen == 4;
      },
      30.0);
  // Exactly four requests give three gaps, which keeps the index into waits within its three
  // values.
  ASSERT_EQ(RequestedUnits(), (Lines{"native-0", "native-1", "native-0", "native-1"}));
  const std::vector<float> waits = {2, 4, 8};
  for (std::size_t i = 1; i < times.size(); ++i)
    EXPECT_NEAR(times[i] - times[i - 1], waits[i - 1], 0.35f) << "retry " << i;
  // Three retries prove three failures; the fourth request may still be under way when stepping
  // stops.
  EXPECT_GE(engine::testing::WarningCount("Error Loading Native Ad : "), 3);
}

TEST_F(Native, OutOfRangeIndexesWarnAndDoNothing) {
  native().LoadNativeAd(0, 3);
  // As a unit index -1 would be accepted here; it is the load options index of -1 that is turned
  // down.
  native().LoadNativeAd(-1, -1);
  manager().LoadNativeAd(7, 0);
  Step(3);
  EXPECT_TRUE(RequestedUnits().empty());
  native().LoadNativeAd(0, 0);
  Step(3);
  native().ShowNativeAd(0, 4);
  native().ShowNativeAd(5, 0);
  EXPECT_FALSE(unit(0)._ad()->rendering());
  EXPECT_FALSE(manager().IsNativeAvailable(-1));
  native().ToggleNativeAd(3, true);
  native().DestroyNativeAd(3, true);
  EXPECT_EQ(engine::testing::WarningCount("Native Ad: no load options at index"), 2);
  EXPECT_EQ(engine::testing::WarningCount("Native Ad: no template at index 4"), 1);
  // The five are the manager's load at 7, the show at 5, the availability query at -1, the toggle
  // at 3 and the destroy at 3. The query has no automatic choice, so -1 is out of range there.
  EXPECT_EQ(engine::testing::WarningCount("Native Ad: no ad unit at index"), 5);
  // Unit 1 exists but was not loaded, which gives a different warning from a bad index.
  native().ShowNativeAd(1, 0);
  EXPECT_EQ(engine::testing::WarningCount("Native Ad Not Ready"), 1);
}

// A load asked for offline is kept and sent once the network is back, whereas a show asked for
// offline leaves the loaded ad undrawn.
TEST_F(Native, TheManagerQueuesLoadsOfflineAndDropsShows) {
  SetOnline(false);
  manager().LoadNativeAd(0, 0, log.Callback("loaded"));
  Step(3);
  EXPECT_TRUE(RequestedUnits().empty());
  SetOnline(true);
  Step(4);
  EXPECT_EQ(log.Names(), (Lines{"loaded"}));
  SetOnline(false);
  manager().ShowNativeAd(0, 0);
  EXPECT_FALSE(unit(0)._ad()->rendering());
}

}  // namespace
