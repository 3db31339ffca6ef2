/*
 * Turns linear tween progress into eased progress. Evaluate settles the two ends itself and hands
 * what lies between to Curve, which picks one formula per Ease. The power and bounce families go
 * through small helpers; the other formulas are written out in place. Nothing here keeps state, so
 * a result depends only on the curve and t.
 */
#include "packages/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace tween {
namespace {

constexpr double kPi = std::numbers::pi;
// Sets how far InBack and OutBack overshoot: with this value InBack dips to about -0.1 near t =
// 0.42 before it rises.
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

// Four parabolas with their lowest points at 0, 0.75, 0.9375 and 0.984375. Because n is d squared,
// neighbouring pieces meet at 1, so changing one constant alone opens a jump. For t = 0.5 the
// second piece applies and gives about 0.766.
double OutBounce(double t) {
  constexpr double n = 7.5625;
  constexpr double d = 2.75;
  if (t < 1.0 / d) return n * t * t;
  if (t < 2.0 / d) {
    t -= 1.5 / d;
    return n * t * t + 0.75;
  }
  if (t < 2.5 / d) {
    t -= 2.25 / d;
    return n * t * t + 0.9375;
  }
  t -= 2.625 / d;
  return n * t * t + 0.984375;
}

// The In curve of a power; Out and InOut are built from it.
double InPower(double t, int power) {
  return std::pow(t, power);
}
double OutPower(double t, int power) {
  return 1.0 - std::pow(1.0 - t, power);
}
// The factor 2^(power - 1) makes the halves meet at 0.5: for power 3, 4 * 0.125.
double InOutPower(double t, int power) {
  return t < 0.5 ? std::pow(2.0, power - 1) * std::pow(t, power)
                 : 1.0 - std::pow(-2.0 * t + 2.0, power) / 2.0;
}

// Expects t strictly between 0 and 1. Outside, the circle curves can take the root of a negative
// number; at the ends the exponential ones are slightly off: InExpo at 0 would give about 0.001.
double Curve(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0 - std::cos(t * kPi / 2.0);
    case Ease::OutSine:
      return std::sin(t * kPi / 2.0);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1.0) / 2.0;
    case Ease::InQuad:
      return InPower(t, 2);
    case Ease::OutQuad:
      return OutPower(t, 2);
    case Ease::InOutQuad:
      return InOutPower(t, 2);
    case Ease::InCubic:
      return InPower(t, 3);
    case Ease::OutCubic:
      return OutPower(t, 3);
    case Ease::InOutCubic:
      return InOutPower(t, 3);
    case Ease::InQuart:
      return InPower(t, 4);
    case Ease::OutQuart:
      return OutPower(t, 4);
    case Ease::InOutQuart:
      return InOutPower(t, 4);
    case Ease::InQuint:
      return InPower(t, 5);
    case Ease::OutQuint:
      return OutPower(t, 5);
    case Ease::InOutQuint:
      return InOutPower(t, 5);
    case Ease::InExpo:
      return std::pow(2.0, 10.0 * t - 10.0);
    case Ease::OutExpo:
      return 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                     : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
    case Ease::InCirc:
      return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case Ease::InOutCirc:
      return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                     : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
    case Ease::InBack:
      return (kBack + 1.0) * t * t * t - kBack * t * t;
    case Ease::OutBack:
      return 1.0 + (kBack + 1.0) * std::pow(t - 1.0, 3) + kBack * std::pow(t - 1.0, 2);
    case Ease::InOutBack:
      return t < 0.5 ? std::pow(2.0 * t, 2) * ((kBackInOut + 1.0) * 2.0 * t - kBackInOut) / 2.0
                     : (std::pow(2.0 * t - 2.0, 2) *
                            ((kBackInOut + 1.0) * (2.0 * t - 2.0) + kBackInOut) +
                        2.0) /
                           2.0;
    case Ease::InElastic:
      return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * (2.0 * kPi / 3.0));
    case Ease::OutElastic:
      return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * (2.0 * kPi / 3.0)) + 1.0;
    case Ease::InOutElastic: {
      // With this period the sine is -1 at t = 0.5, so both halves give 0.5 there.
      const double c = 2.0 * kPi / 4.5;
      return t < 0.5
                 ? -(std::pow(2.0, 20.0 * t - 10.0) * std::sin((20.0 * t - 11.125) * c)) / 2.0
                 : std::pow(2.0, -20.0 * t + 10.0) * std::sin((20.0 * t - 11.125) * c) / 2.0 + 1.0;
    }
    case Ease::InBounce:
      return 1.0 - OutBounce(1.0 - t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0
                     : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
  }
  return t;
}

}  // namespace

// NaN fails the first comparison too and comes out as 0.
float Evaluate(Ease ease, float t) {
  // The ends are pinned so a finished tween sits exactly on its end value, whatever the
  // rounding of the curve.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return static_cast<float>(Curve(ease, t));
}

}  // namespace tween
