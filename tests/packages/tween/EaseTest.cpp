/*
 * Evaluates easing curves at chosen progress values. Two tests run through a table of curves and
 * check the ends and the clamping beyond them; the others check the midpoint of the in-out curves
 * and a few values worked out by hand.
 */
#include "packages/tween/Ease.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tween::Ease;
using tween::Evaluate;

struct Curve {
  Ease ease;
  const char* name;
};

// The list is kept by hand: a curve added to the enum is left out of the end and clamping tests
// until it is entered here.
const std::vector<Curve> kAll = {
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
};

TEST(EaseTest, EveryCurveMapsZeroToZeroAndOneToOneAndIsContinuousThere) {
  for (const Curve& c : kAll) {
    SCOPED_TRACE(c.name);
    // Compared exactly, so a finished tween lands on its target with no rounding left over.
    EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
    // No jump at the pinned ends: a wrong formula shows up right next to them.
    EXPECT_NEAR(Evaluate(c.ease, 1e-4f), 0.0f, 0.02f);
    // The tolerance has to leave room for steep curves. A circular arc is vertical at one end:
    // InCirc is still sqrt(1 - 0.9999^2), about 0.014, below 1 here.
    EXPECT_NEAR(Evaluate(c.ease, 1.0f - 1e-4f), 1.0f, 0.02f);
  }
}

TEST(EaseTest, ProgressOutsideTheTurnIsClamped) {
  for (const Curve& c : kAll) {
    SCOPED_TRACE(c.name);
    // This holds for the back and elastic curves too: they may leave the range 0 to 1 during the
    // turn, not outside it.
    EXPECT_EQ(Evaluate(c.ease, -0.5f), 0.0f);
    EXPECT_EQ(Evaluate(c.ease, 1.5f), 1.0f);
  }
}

TEST(EaseTest, InOutCurvesPassTheMiddleAtHalfTime) {
  for (Ease e :
       {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
        Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce}) {
    // These values have no names at hand, so a failure shows the enum's number.
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_NEAR(Evaluate(e, 0.5f), 0.5f, 1e-5f);
  }
}

TEST(EaseTest, KnownShapes) {
  EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InQuad, 0.5f), 0.25f);
  // The out curve is the in curve turned round: 1 - 0.5^2 = 0.75.
  EXPECT_FLOAT_EQ(Evaluate(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::InCubic, 0.5f), 0.125f);
  // A quarter of pi at half time: sin(pi / 4) is about 0.70711.
  EXPECT_NEAR(Evaluate(Ease::OutSine, 0.5f), 0.70711f, 1e-4f);
  EXPECT_LT(Evaluate(Ease::InBack, 0.3f), 0.0f) << "InBack pulls back first";
  EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f) << "OutBack overshoots";
  // The first arc is 7.5625 * t^2, and 2.75^2 is 7.5625, so it reaches 1 at t = 1 / 2.75, about
  // 0.364.
  EXPECT_NEAR(Evaluate(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5f) << "the first bounce lands";
  EXPECT_EQ(tween::kDefaultEase, Ease::OutQuad);
}

}  // namespace
