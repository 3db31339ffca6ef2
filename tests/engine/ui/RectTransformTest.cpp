/*
 * Checks how a rectangle's anchors, pivot, size and anchored position turn into screen and world
 * coordinates, and what a layout change leaves alone. Most tests share a fixture that puts a panel
 * on a canvas; they add children below it, change a value and compare the outcome with numbers
 * worked out by hand or read beforehand. The last group needs no canvas: it builds two equal
 * chains of rectangles, reads one before a change and the other only afterwards, and expects equal
 * results. The screen resolution is global state, so the fixture sets it before a test and resets
 * it afterwards.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/math/Rect.h"
#include "engine/platform/Screen.h"
#include "engine/testing/Stepper.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

// Allows 0.001 of a unit per field, because the values pass through float arithmetic.
// ExpectSameBits is the strict counterpart.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A 400 x 200 panel centred on (540, 960) of a 1080 x 1920 screen: its corners are
// (340, 860) and (740, 1060).
class RectTransformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GoogleTest constructs the fixture, and with it the canvas and the panel, before it calls
    // SetUp. The resolution therefore changes under an existing canvas, and the forced update lets
    // the canvas follow before a test reads screen coordinates.
    engine::Screen::SetResolution(1080, 1920);
    engine::Canvas::ForceUpdateCanvases();
  }
  void TearDown() override { engine::Screen::Reset(); }

  // Sets nothing but the parent. Several tests rely on the default anchors and pivot lying at the
  // centre: a child given only a size is centred on (540, 960).
  RectTransform& Child(const std::string& name) {
    return uitest::Rect(GameObject::CreateWith<RectTransform>(name, &panel.transform()));
  }

  // Members are initialised in the order of declaration, so the canvas must stay above the panel
  // that takes it as its parent.
  engine::testing::Stepper stepper;
  GameObject& canvas = uitest::MakeCanvas("Canvas");
  GameObject& panel = uitest::MakeWidget("Panel", canvas, {540, 960}, {400, 200});
};

// The first five values are written to the child; screen is the rectangle expected from them. Its
// size is the final one after stretching, which differs from sizeDelta when the anchors are apart.
struct LayoutCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Rect screen;
};

// A failing case reads by its name, not by its bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) {
  *out << c.name;
}

class LayoutTest : public RectTransformTest, public ::testing::WithParamInterface<LayoutCase> {};

// The anchors pick a point or a span of the parent, sizeDelta is added to the span, and the pivot
// goes to the anchor plus anchoredPosition. In PinnedToTheTopRight the anchor is (740, 1060) and
// the pivot lands on (730, 1050); 100 x 50 reaching left and down from there starts at (630,
// 1000).
TEST_P(LayoutTest, AnchorsPivotAndSizePlaceTheRectangleInItsParent) {
  const LayoutCase& c = GetParam();
  RectTransform& rt = Child("Child");
  rt.SetAnchors(c.anchorMin, c.anchorMax);
  rt.SetPivot(c.pivot);
  rt.SetSizeDelta(c.sizeDelta);
  rt.SetAnchoredPosition(c.anchoredPosition);

  ExpectRect(rt.screenRect(), c.screen);
  EXPECT_EQ(rt.anchoredPosition(), c.anchoredPosition);
  // The local rectangle is measured from the pivot, so its origin is minus the pivot's share of
  // the size: a pivot of (1, 1) on 100 x 50 gives (-100, -50).
  ExpectRect(rt.rect(), Rect(-Vector2::Scale(c.screen.size(), c.pivot), c.screen.size()));
}

// With the anchors apart, a negative sizeDelta is a margin: {-20, -40} leaves 380 x 160 of the
// panel, starting at (350, 880). StretchedAcrossTheTop mixes both kinds: its width follows the
// parent, while its height of 30 hangs from 1060 - 5 = 1055 down to 1025. The last argument turns
// the name field into part of the test name, so names must be unique and without spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutTest,
    ::testing::Values(
        LayoutCase{"PinnedAtTheCentre",
                   {.5f, .5f},
                   {.5f, .5f},
                   {.5f, .5f},
                   {0, 0},
                   {100, 50},
                   {490, 935, 100, 50}},
        LayoutCase{"PinnedToTheTopRight",
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -10},
                   {100, 50},
                   {630, 1000, 100, 50}},
        LayoutCase{
            "PivotAtTheBottomLeft", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {345, 865, 10, 10}},
        LayoutCase{"StretchedOverTheParent",
                   {0, 0},
                   {1, 1},
                   {.5f, .5f},
                   {0, 0},
                   {0, 0},
                   {340, 860, 400, 200}},
        LayoutCase{"StretchedWithMargins",
                   {0, 0},
                   {1, 1},
                   {.5f, .5f},
                   {0, 0},
                   {-20, -40},
                   {350, 880, 380, 160}},
        LayoutCase{"StretchedAcrossTheTop",
                   {0, 1},
                   {1, 1},
                   {.5f, 1},
                   {0, -5},
                   {0, 30},
                   {340, 1025, 400, 30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, ChildrenKeepTheirPlaceOnTheirAnchorsWhenTheParentChanges) {
  RectTransform& corner = Child("Corner");
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetSizeDelta({20, 20});
  corner.SetAnchoredPosition({-10, -10});
  RectTransform& fill = Child("Fill");
  fill.SetAnchors({0, 0}, {1, 1});
  fill.SetSizeDelta({0, 0});
  RectTransform& grandchild =
      uitest::Rect(GameObject::CreateWith<RectTransform>("Grandchild", &fill.transform()));
  grandchild.SetAnchors({0, 0}, {0, 0});
  grandchild.SetAnchoredPosition({10, 10});

  // The panel grows around its centre. The corner's pivot stays 10 units in from the new top
  // right, at (830, 1100), and half of its 20 units each way gives (820, 1090).
  uitest::Rect(panel).SetSizeDelta({600, 300});  // corners now (240, 810) and (840, 1110)
  EXPECT_EQ(corner.anchoredPosition(), Vector2(-10, -10));
  ExpectRect(corner.screenRect(), {820, 1090, 20, 20});
  ExpectRect(fill.screenRect(), {240, 810, 600, 300});
  // Pinned to the bottom left of the fill, the grandchild gets here only if the resize passes
  // through the stretched rectangle between: 240 + 10 and 810 + 10.
  EXPECT_EQ(grandchild.screenPosition(), Vector2(250, 820));

  // A new pivot keeps the anchored position, so the rectangle moves around its anchor.
  corner.SetPivot({0, 0});
  EXPECT_EQ(corner.anchoredPosition(), Vector2(-10, -10));
  // The anchored position says where the pivot sits, so the bottom-left corner is now at (830,
  // 1100), where the centre was.
  ExpectRect(corner.screenRect(), {830, 1100, 20, 20});
}

// The exact bits: the vector's own == allows a little.
void ExpectExactly(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_EQ(actual.x, expected.x) << what;
  EXPECT_EQ(actual.y, expected.y) << what;
}

void ExpectExactly(engine::Vector3 actual, engine::Vector3 expected, const char* what) {
  EXPECT_EQ(actual.x, expected.x) << what;
  EXPECT_EQ(actual.y, expected.y) << what;
  EXPECT_EQ(actual.z, expected.z) << what;
}

// A plain function pointer accepts only lambdas without captures. Each works on the rectangle it
// is handed, which lets the test apply it to two of them.
struct SetterCase {
  const char* name;
  void (*apply)(RectTransform&);
};

void PrintTo(const SetterCase& c, std::ostream* out) {
  *out << c.name;
}

class LayoutSetterTest : public RectTransformTest,
                         public ::testing::WithParamInterface<SetterCase> {};

// What a layout change keeps depends on what hangs below: a rectangle keeps its anchored
// position, a plain transform its local position, and so does everything below that one.
TEST_P(LayoutSetterTest, KeepsTheAnchoredPositionsOfTheRectanglesAtAndBelowIt) {
  RectTransform& host = uitest::Rect(panel);
  auto& plain = GameObject::Create("Plain", &host);
  plain.transform().SetLocalPosition({-30.5f, 12.25f, 0});
  RectTransform& underPlain =
      uitest::Rect(GameObject::CreateWith<RectTransform>("UnderPlain", &plain.transform()));
  underPlain.SetLocalPosition({4.75f, -3.5f, 0});
  // A pass over the panel's children meets the plain transform first; this rectangle shows that
  // the siblings behind it are reached too.
  RectTransform& corner = Child("Corner");  // after the plain child
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetSizeDelta({20, 20});
  corner.SetAnchoredPosition({-10.25f, -10.75f});
  RectTransform& leaf = Child("Leaf");
  leaf.SetAnchors({0, 0}, {0, 0});
  // Written as a local position, so the anchored one is derived: the panel's bottom left lies at
  // (-200, -100) from its pivot, which makes it (79.875, 133.5). These fractions are exact in a
  // float.
  leaf.SetLocalPosition({-120.125f, 33.5f, 0});

  // The getters are compared with themselves across the change, so the expectations hold no
  // rounding of typed-in numbers.
  const Vector2 hostAt = host.anchoredPosition(), cornerAt = corner.anchoredPosition(),
                leafAt = leaf.anchoredPosition();
  const engine::Vector3 plainAt = plain.transform().localPosition(),
                        underPlainAt = underPlain.localPosition();
  // The panel goes first, so the leaf gets its own change under a parent that has just been laid
  // out again.
  GetParam().apply(host);
  GetParam().apply(leaf);

  ExpectExactly(host.anchoredPosition(), hostAt, "the panel");
  ExpectExactly(corner.anchoredPosition(), cornerAt, "the rectangle below the panel");
  ExpectExactly(leaf.anchoredPosition(), leafAt, "a rectangle with nothing below");
  ExpectExactly(plain.transform().localPosition(), plainAt, "the plain transform");
  ExpectExactly(underPlain.localPosition(), underPlainAt, "the rectangle below the plain one");
}

// The panel starts with its anchors at (0, 0), a centred pivot and a size of 400 x 200. Each value
// here differs from that, since a setter given the current value would show nothing.
INSTANTIATE_TEST_SUITE_P(Setters, LayoutSetterTest,
                         ::testing::Values(SetterCase{"Anchors",
                                                      [](RectTransform& r) {
                                                        r.SetAnchors({0, 0}, {1, 1});
                                                      }},
                                           SetterCase{"AnchorMin",
                                                      [](RectTransform& r) {
                                                        r.SetAnchorMin({0.25f, 0});
                                                      }},
                                           SetterCase{"AnchorMax",
                                                      [](RectTransform& r) {
                                                        r.SetAnchorMax({1, 0.75f});
                                                      }},
                                           SetterCase{"Pivot",
                                                      [](RectTransform& r) {
                                                        r.SetPivot({0, 1});
                                                      }},
                                           SetterCase{"SizeDelta",
                                                      [](RectTransform& r) {
                                                        r.SetSizeDelta({310, 130});
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, PlainTransformWritesShowInTheAnchoredPosition) {
  RectTransform& rt = Child("Child");
  EXPECT_EQ(rt.anchoredPosition(), Vector2(0, 0)) << "a new child sits at its parent's pivot";
  // The default anchor and the panel's pivot are both at the panel's centre, so the local and the
  // anchored position are the same numbers.
  rt.SetLocalPosition({-50, 20, 0});
  EXPECT_EQ(rt.anchoredPosition(), Vector2(-50, 20));
  EXPECT_EQ(rt.screenPosition(), Vector2(490, 980));
  // New anchors keep the numbers of the anchored position, not the place on the screen: (-50, 20)
  // now counts from (340, 860).
  rt.SetAnchors({0, 0}, {0, 0});
  EXPECT_EQ(rt.anchoredPosition(), Vector2(-50, 20)) << "now from the bottom-left corner";
  EXPECT_EQ(rt.screenPosition(), Vector2(290, 880));
}

TEST_F(RectTransformTest, OffsetsMoveOneCornerAndKeepTheOther) {
  RectTransform& rt = Child("Child");
  rt.SetSizeDelta({100, 50});  // corners at -50,-25 and 50,25 from the centre anchor
  EXPECT_EQ(rt.offsetMin(), Vector2(-50, -25));
  EXPECT_EQ(rt.offsetMax(), Vector2(50, 25));
  // The offsets are the lower-left and upper-right corners measured from the anchors. With the
  // right edge held at 50, a left edge of -70 makes the width 120, and the centred pivot has to
  // shift to x = -10.
  rt.SetOffsetMin({-70, -25});
  EXPECT_EQ(rt.sizeDelta(), Vector2(120, 50));
  EXPECT_EQ(rt.offsetMax(), Vector2(50, 25));
  rt.SetOffsetMax({60, 35});
  EXPECT_EQ(rt.offsetMin(), Vector2(-70, -25));
  ExpectRect(rt.screenRect(), {470, 935, 130, 60});
}

TEST_F(RectTransformTest, HitTestsFollowRotationAndScale) {
  RectTransform& rt = Child("Child");
  // It covers x from 490 to 590 and y from 950 to 970, so (590, 970) below is exactly a corner.
  rt.SetSizeDelta({100, 20});  // a bar centred on (540, 960)
  EXPECT_TRUE(rt.ContainsScreenPoint({585, 960}));
  EXPECT_FALSE(rt.ContainsScreenPoint({540, 985}));
  EXPECT_TRUE(rt.ContainsScreenPoint({590, 970})) << "edges count as inside";

  // The quarter turn about the centre swaps the extents: x from 530 to 550, y from 910 to 1010.
  rt.SetLocalEulerAngles({0, 0, 90});  // now upright
  EXPECT_FALSE(rt.ContainsScreenPoint({585, 960}));
  EXPECT_TRUE(rt.ContainsScreenPoint({540, 1005}));

  rt.SetLocalScale({2, 2, 1});
  EXPECT_TRUE(rt.ContainsScreenPoint({540, 1055}));
  EXPECT_FALSE(rt.ContainsScreenPoint({540, 1065}));
  // The screen rectangle is the upright box around the turned corners, so 100 x 20 at double scale
  // reads as 40 x 200.
  ExpectRect(rt.screenRect(), {520, 860, 40, 200});
}

TEST_F(RectTransformTest, ARectangleSquashedFlatHoldsNothingUntilItOpensAgain) {
  RectTransform& rt = Child("Button");
  rt.SetSizeDelta({80, 40});
  EXPECT_TRUE(rt.ContainsScreenPoint({540, 960}));
  // Both sides now meet at x = 540, the point being tested. Edges count as inside, yet a rectangle
  // without width must still answer no.
  rt.SetLocalScale({0, 1, 1});
  EXPECT_FALSE(rt.ContainsScreenPoint({540, 960}));
  rt.SetLocalScale({1, 1, 1});
  EXPECT_TRUE(rt.ContainsScreenPoint({540, 960}));
  // The other way to be flat: the scale is 1 again, but the height is 0.
  rt.SetSizeDelta({80, 0});
  EXPECT_FALSE(rt.ContainsScreenPoint({540, 960}));
}

// Two chains root > mid > leaf made the same way: the rectangle and corners one of them keeps
// from before a change must come out bit for bit as the other works them out afresh.
struct Chain {
  RectTransform* root;
  RectTransform* mid;
  RectTransform* leaf;
};

Chain MakeChain(const std::string& name) {
  auto& root = uitest::Rect(GameObject::CreateWith<RectTransform>(name));
  root.SetSizeDelta({400, 300});
  // Values such as 500.3 have no exact float form, so a different order of arithmetic could show
  // in the last bits. Both chains get the same calls in the same order and so start out equal.
  root.SetLocalPosition({500.3f, 800.7f, 0});
  auto& mid = uitest::Rect(GameObject::CreateWith<RectTransform>(name + "Mid", &root));
  mid.SetAnchors({0, 0}, {1, 1});  // stretched, 10 units inside
  mid.SetSizeDelta({-20, -20});
  mid.SetLocalEulerAngles({0, 0, 15});
  auto& leaf = uitest::Rect(GameObject::CreateWith<RectTransform>(name + "Leaf", &mid));
  leaf.SetAnchors({1, 1}, {1, 1});  // pinned to the top right
  leaf.SetSizeDelta({50, 40});
  leaf.SetAnchoredPosition({-30, -25});
  leaf.SetLocalEulerAngles({0, 0, 10});
  return {&root, &mid, &leaf};
}

// Both the local rectangle and the world corners are compared, because one can change without the
// other: moving the root shifts the corners but leaves the rectangles alone.
void ExpectSameBits(const RectTransform& kept, const RectTransform& fresh) {
  const Rect k = kept.rect(), f = fresh.rect();
  EXPECT_EQ(k.x, f.x);
  EXPECT_EQ(k.y, f.y);
  EXPECT_EQ(k.width, f.width);
  EXPECT_EQ(k.height, f.height);
  const auto kc = kept.worldCorners(), fc = fresh.worldCorners();
  for (size_t i = 0; i < kc.size(); ++i) {
    EXPECT_EQ(kc[i].x, fc[i].x) << "corner " << i;
    EXPECT_EQ(kc[i].y, fc[i].y) << "corner " << i;
    EXPECT_EQ(kc[i].z, fc[i].z) << "corner " << i;
  }
}

struct ChainChange {
  const char* name;
  void (*apply)(Chain&);
};

// A failing case reads by its name, not by its bytes.
void PrintTo(const ChainChange& c, std::ostream* out) {
  *out << c.name;
}

class KeptRectangleTest : public ::testing::TestWithParam<ChainChange> {
 protected:
  engine::testing::Stepper stepper;
};

TEST_P(KeptRectangleTest, AChangeUpTheChainReachesWhatTheLeafKept) {
  Chain kept = MakeChain("Kept");
  Chain fresh = MakeChain("Fresh");
  // These reads give the kept chain something to hold on to before the change. The fresh chain
  // must not be read until after it, or the comparison would lose its reference.
  const auto before = kept.leaf->worldCorners();
  (void)kept.mid->rect();
  (void)kept.leaf->ContainsScreenPoint({700, 1000});

  GetParam().apply(kept);
  GetParam().apply(fresh);
  ExpectSameBits(*kept.mid, *fresh.mid);
  ExpectSameBits(*kept.leaf, *fresh.leaf);
  const auto after = kept.leaf->worldCorners();
  EXPECT_FALSE(after[0].x == before[0].x && after[0].y == before[0].y &&
               after[2].x == before[2].x && after[2].y == before[2].y)
      << "the change must move the leaf, or the case shows nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeptRectangleTest,
    ::testing::Values(
        ChainChange{"RootMoved",
                    [](Chain& c) {
                      c.root->SetLocalPosition({320.1f, 640.9f, 0});
                    }},
        ChainChange{"RootRescaled",
                    [](Chain& c) {
                      c.root->SetLocalScale({1.5f, 0.75f, 1});
                    }},
        ChainChange{"RootRotated",
                    [](Chain& c) {
                      c.root->SetLocalEulerAngles({0, 0, 33});
                    }},
        ChainChange{"RootResized",
                    [](Chain& c) {
                      // The stretched mid follows to 390.5 x 270.25, which moves the corner the
                      // leaf is pinned to.
                      c.root->SetSizeDelta({410.5f, 290.25f});
                    }},
        ChainChange{"RootPivotMoved",
                    [](Chain& c) {
                      // The root's rectangle now starts at (-80, -270) from its pivot instead of
                      // (-200, -150), so its centre, where mid is anchored, moves from (0, 0) to
                      // (120, -120).
                      c.root->SetPivot({0.2f, 0.9f});
                    }},
        ChainChange{"RootCornerDragged",
                    [](Chain& c) {
                      c.root->SetOffsetMax({230, 170});
                    }},
        ChainChange{"MidAnchorsMoved",
                    [](Chain& c) {
                      // The anchors span 0.6 of 400 and 0.7 of 300, so mid becomes about 220 x
                      // 190.
                      c.mid->SetAnchors({0.1f, 0.2f}, {0.7f, 0.9f});
                    }},
        ChainChange{"MidPivotMoved",
                    [](Chain& c) {
                      c.mid->SetPivot({0, 1});
                    }},
        ChainChange{"MidResized",
                    [](Chain& c) {
                      c.mid->SetSizeDelta({-60, 5});
                    }},
        ChainChange{"LeafReparented", [](Chain& c) { c.leaf->SetParent(c.root, false); }},
        // The leaf written with its own pose again: only the chain above tells the change.
        ChainChange{"LeafRewrittenAndRootMoved",
                    [](Chain& c) {
                      c.leaf->SetLocalPosition(c.leaf->localPosition());
                      c.root->SetLocalPosition({320.1f, 640.9f, 0});
                    }},
        ChainChange{"LeafRewrittenAndReparented",
                    [](Chain& c) {
                      // The opposite order to the case before: the write follows the change.
                      // Writing the pose the leaf already has must not hide its new parent.
                      c.leaf->SetParent(c.root, false);
                      c.leaf->SetLocalPosition(c.leaf->localPosition());
                    }},
        ChainChange{"MidTakenOut", [](Chain& c) { c.mid->SetParent(nullptr, false); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
