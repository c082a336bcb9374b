/*
 * Checks the easing functions against independent double-precision formulas. Curves() pairs each
 * ease with its reference, and the tests walk that table: one compares interior points, one pins
 * the ends and the behaviour outside 0 to 1, and one sends the names through a round trip. A
 * separate test uses values worked out by hand, so an error in a reference formula can still show
 * up. An ease missing from the table is skipped by all the table-driven tests, so a new one has to
 * be added there.
 */
#include "platform/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;

// References written straight from the textbook formulas, in double precision.
double OutBounce(double t) {
  // Four parabolas of equal steepness, each lifted to peak at 1 where it meets the next. For t =
  // 0.5 the second applies: 1.5 / 2.75 is about 0.5455, the squared distance times 7.5625 is
  // 0.015625, and adding 0.75 gives 0.765625.
  const double n = 7.5625, d = 2.75;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return n * (t - 1.5 / d) * (t - 1.5 / d) + 0.75;
  if (t < 2.5 / d) return n * (t - 2.25 / d) * (t - 2.25 / d) + 0.9375;
  return n * (t - 2.625 / d) * (t - 2.625 / d) + 0.984375;
}
// Three linear legs: up, down, up.
double Triangle(double t) {
  const double legs = t * 3;
  // At t = 1, legs is 3; the clamp keeps that on the third leg with along = 1, so the result is 1.
  // At t = 0.5, legs is 1.5, which is halfway down the second leg: 0.5.
  const int leg = std::min(static_cast<int>(legs), 2);
  const double along = legs - leg;
  return leg % 2 == 0 ? along : 1 - along;
}

struct Curve {
  Ease ease;
  std::function<double(double)> reference;
};

// The table is built on the first call and then shared. Lambdas that need the constants capture
// them by value, because the table outlives these locals; a reference capture would dangle after
// the first return.
const std::vector<Curve>& Curves() {
  const double c1 = 1.70158, c2 = c1 * 1.525, c3 = c1 + 1;
  const double c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5;
  static const std::vector<Curve> curves = {
      {Ease::Linear, [](double t) { return t; }},
      {Ease::InSine, [](double t) { return 1 - std::cos(t * kPi / 2); }},
      {Ease::OutSine, [](double t) { return std::sin(t * kPi / 2); }},
      {Ease::InOutSine, [](double t) { return -(std::cos(kPi * t) - 1) / 2; }},
      {Ease::InQuad, [](double t) { return t * t; }},
      {Ease::OutQuad, [](double t) { return 1 - (1 - t) * (1 - t); }},
      {Ease::InOutQuad, [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
      {Ease::InCubic, [](double t) { return t * t * t; }},
      {Ease::OutCubic, [](double t) { return 1 - std::pow(1 - t, 3); }},
      {Ease::InOutCubic, [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
      {Ease::InQuart, [](double t) { return std::pow(t, 4); }},
      {Ease::OutQuart, [](double t) { return 1 - std::pow(1 - t, 4); }},
      {Ease::InOutQuart, [](double t) { return t < 0.5 ? 8 * std::pow(t, 4) : 1 - std::pow(-2 * t + 2, 4) / 2; }},
      {Ease::InQuint, [](double t) { return std::pow(t, 5); }},
      {Ease::OutQuint, [](double t) { return 1 - std::pow(1 - t, 5); }},
      {Ease::InOutQuint, [](double t) { return t < 0.5 ? 16 * std::pow(t, 5) : 1 - std::pow(-2 * t + 2, 5) / 2; }},
      {Ease::InExpo, [](double t) { return std::pow(2, 10 * t - 10); }},
      {Ease::OutExpo, [](double t) { return 1 - std::pow(2, -10 * t); }},
      {Ease::InOutExpo,
       [](double t) { return t < 0.5 ? std::pow(2, 20 * t - 10) / 2 : (2 - std::pow(2, -20 * t + 10)) / 2; }},
      {Ease::InCirc, [](double t) { return 1 - std::sqrt(1 - t * t); }},
      {Ease::OutCirc, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
      {Ease::InOutCirc,
       [](double t) {
         return t < 0.5 ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2)) + 1) / 2;
       }},
      {Ease::InElastic, [=](double t) { return -std::pow(2, 10 * t - 10) * std::sin((t * 10 - 10.75) * c4); }},
      {Ease::OutElastic, [=](double t) { return std::pow(2, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1; }},
      {Ease::InOutElastic,
       [=](double t) {
         // The halves meet at 0.5: there the power is 1 and the sine is that of -1.125 * c5, a
         // quarter turn back, so -1. The first branch gives 1 / 2 and the second -1 / 2 + 1.
         return t < 0.5 ? -(std::pow(2, 20 * t - 10) * std::sin((20 * t - 11.125) * c5)) / 2
                        : (std::pow(2, -20 * t + 10) * std::sin((20 * t - 11.125) * c5)) / 2 + 1;
       }},
      {Ease::InBack, [=](double t) { return c3 * t * t * t - c1 * t * t; }},
      {Ease::OutBack, [=](double t) { return 1 + c3 * std::pow(t - 1, 3) + c1 * std::pow(t - 1, 2); }},
      {Ease::InOutBack,
       [=](double t) {
         // Both branches give 0.5 at the middle, whatever c2 is, because it cancels out: (c2 + 1)
         // - c2 leaves 1 in the first and -1 + 2 leaves 1 in the second, each then halved.
         return t < 0.5 ? (std::pow(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                        : (std::pow(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
       }},
      {Ease::InBounce, [](double t) { return 1 - OutBounce(1 - t); }},
      {Ease::OutBounce, [](double t) { return OutBounce(t); }},
      {Ease::InOutBounce,
       [](double t) { return t < 0.5 ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2; }},
      {Ease::Flash, [](double t) { return Triangle(t); }},
      {Ease::InFlash, [](double t) { return t + (Triangle(t) - t) * t; }},
      {Ease::OutFlash, [](double t) { return t + (Triangle(t) - t) * (1 - t); }},
      {Ease::InOutFlash, [](double t) { return t + (Triangle(t) - t) * (1 - std::abs(2 * t - 1)); }},
  };
  return curves;
}

TEST(Ease, EveryCurveMatchesItsClosedFormInside) {
  // The ends are left out because some formulas miss them: InExpo at 0 gives 2^-10, about 0.001,
  // while EvaluateEase must return exactly 0. The tolerance leaves room for float against double.
  for (const Curve& curve : Curves())
    for (double t : {0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9})
      EXPECT_NEAR(EvaluateEase(curve.ease, static_cast<float>(t)), curve.reference(t), 2e-5)
          << EaseName(curve.ease) << " at " << t;
}

TEST(Ease, KnownValuesByHand) {
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutQuad, 0.5f), 0.75f);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InCubic, 0.5f), 0.125f);
  // 8 * 0.25^4 = 8 / 256 = 0.03125, from the first half of the curve.
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InOutQuart, 0.25f), 0.03125f);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::OutBounce, 0.5f), 0.765625f);
  EXPECT_FLOAT_EQ(EvaluateEase(Ease::InSine, 0.5f), 1 - std::sqrt(0.5f));
  // One blink: up by a third, back down by two thirds, up again.
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 1.0f / 3), 1.0f, 1e-5f);
  // Near, not equal, since neither third is exact in float and the flash curve turns sharply at
  // both.
  EXPECT_NEAR(EvaluateEase(Ease::Flash, 2.0f / 3), 0.0f, 1e-5f);
}

TEST(Ease, EveryCurveStartsAndEndsExactlyAndIsContinuousThere) {
  for (const Curve& curve : Curves()) {
    const std::string name(EaseName(curve.ease));
    EXPECT_EQ(EvaluateEase(curve.ease, 0), 0.0f) << name;
    EXPECT_EQ(EvaluateEase(curve.ease, 1), 1.0f) << name;
    // Progress outside 0 to 1 is held at the nearest end, even for curves such as back and elastic
    // that overshoot inside the range.
    EXPECT_EQ(EvaluateEase(curve.ease, -0.5f), 0.0f) << name;
    EXPECT_EQ(EvaluateEase(curve.ease, 7), 1.0f) << name;
    // Pinning the ends must not hide a jump: the curve itself gets there.
    EXPECT_NEAR(EvaluateEase(curve.ease, 1e-6f), 0.0f, 0.01f) << name;
    // The tolerance has to admit the steepest curves: InCirc this close to 1 is still about 0.0014
    // short, and InExpo starts about 0.001 above 0.
    EXPECT_NEAR(EvaluateEase(curve.ease, 1 - 1e-6f), 1.0f, 0.01f) << name;
  }
}

TEST(Ease, NamesRoundTripAndDefaultIsOutQuad) {
  for (const Curve& curve : Curves()) EXPECT_EQ(EaseFromName(EaseName(curve.ease)), curve.ease);
  // A name that merely begins with a known one is rejected and yields no value, rather than
  // falling back to the default ease.
  EXPECT_EQ(EaseFromName("OutQuadratic"), std::nullopt);
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
}  // namespace engine
