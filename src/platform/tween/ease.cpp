/*
 * Computes the easing curves and converts eases to and from their names. Curve picks a formula per
 * ease, most of them written so that an in-out curve is two scaled halves meeting at 0.5. It
 * expects t strictly between 0 and 1, because some formulas miss the ends slightly: InExpo at 0
 * would give 2^-10, not 0. The inline functions in the header pin the ends before calling it.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/base/math/mathf.h"

namespace engine {
namespace {

using Mathf::kPi;

// The usual overshoot of back curves (about 10 %) and its in-out variant.
constexpr float kBackOvershoot = 1.70158f;
// About 2.595.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
// Elastic curves: period of the wobble for in / out and for in-out.
constexpr float kElasticPhase = 2 * kPi / 3;
constexpr float kElasticInOutPhase = 2 * kPi / 4.5f;
// Bounce: four parabolic hops of a ball dropped from height 1.
constexpr float kBounceStrength = 7.5625f;
// The hops meet at 1/2.75, 2/2.75 and 2.5/2.75, about 0.364, 0.727 and 0.909.
constexpr float kBounceSpan = 2.75f;
// Legs of a flash: up, down, up (an odd number, so it ends at the end value).
constexpr int kFlashLegs = 3;

// Each later hop shifts t to its own centre, where the curve is lowest, and adds that low value:
// 0.75, 0.9375, 0.984375. As 7.5625 is 2.75 squared, the pieces join at 1; at t = 2/2.75 the
// second gives 0.25 + 0.75.
float OutBounce(float t) {
  if (t < 1 / kBounceSpan) return kBounceStrength * t * t;
  if (t < 2 / kBounceSpan) {
    t -= 1.5f / kBounceSpan;
    return kBounceStrength * t * t + 0.75f;
  }
  if (t < 2.5f / kBounceSpan) {
    t -= 2.25f / kBounceSpan;
    return kBounceStrength * t * t + 0.9375f;
  }
  t -= 2.625f / kBounceSpan;
  return kBounceStrength * t * t + 0.984375f;
}

// Triangle wave over the flash legs: 0 -> 1 -> 0 -> 1.
float FlashWave(float t) {
  // For t = 0.5, legs is 1.5, so leg is 1, along is 0.5 and the falling leg gives 0.5.
  const float legs = t * kFlashLegs;
  const int leg = std::min(static_cast<int>(legs), kFlashLegs - 1);
  const float along = legs - static_cast<float>(leg);
  return leg % 2 == 0 ? along : 1 - along;
}

// Linear progress with the flash blended in by weight (0 = plain linear, 1 = full flash).
float WeightedFlash(float t, float weight) { return t + (FlashWave(t) - t) * weight; }

float Power(float t, int exponent) {
  float result = 1;
  for (int i = 0; i < exponent; ++i) result *= t;
  return result;
}
float InPower(float t, int exponent) { return Power(t, exponent); }
float OutPower(float t, int exponent) { return 1 - Power(1 - t, exponent); }
// The factor makes the halves meet: for exponent 3 at t = 0.5 the first gives 4 * 0.125 = 0.5 and
// the second 1 - 1/2.
float InOutPower(float t, int exponent) {
  return t < 0.5f ? Power(2, exponent - 1) * Power(t, exponent)
                  : 1 - Power(-2 * t + 2, exponent) / 2;
}

}  // namespace

float ease_detail::Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad: return InPower(t, 2);
    case Ease::OutQuad: return OutPower(t, 2);
    case Ease::InOutQuad: return InOutPower(t, 2);
    case Ease::InCubic: return InPower(t, 3);
    case Ease::OutCubic: return OutPower(t, 3);
    case Ease::InOutCubic: return InOutPower(t, 3);
    case Ease::InQuart: return InPower(t, 4);
    case Ease::OutQuart: return OutPower(t, 4);
    case Ease::InOutQuart: return InOutPower(t, 4);
    case Ease::InQuint: return InPower(t, 5);
    case Ease::OutQuint: return OutPower(t, 5);
    case Ease::InOutQuint: return InOutPower(t, 5);
    case Ease::InExpo: return std::exp2(10 * t - 10);
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      // Each root is used only on its own half, which keeps the value under it from going
      // negative.
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2
                      : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic:
      // The 10.75 shift sets the phase so that the curve ends on a peak: at t = 1 the sine is
      // taken at -0.75 * 2pi/3, a quarter turn back, which gives -1 and a result of 1.
      return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * kElasticPhase);
    case Ease::OutElastic:
      return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * kElasticPhase) + 1;
    case Ease::InOutElastic:
      // At t = 0.5 the sine is -1 on both sides, so the halves meet at 0.5.
      return t < 0.5f ? -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOutPhase)) / 2
                      : std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOutPhase) / 2 + 1;
    // The squared term wins early, so the curve first dips below 0: about -0.088 at t = 0.5.
    case Ease::InBack: return (kBackOvershoot + 1) * t * t * t - kBackOvershoot * t * t;
    case Ease::OutBack: {
      const float u = t - 1;
      return 1 + (kBackOvershoot + 1) * u * u * u + kBackOvershoot * u * u;
    }
    case Ease::InOutBack: {
      const float c = kBackInOutOvershoot;
      const float u = 2 * t;
      // At t = 0.5, u is 1 and both branches give 0.5.
      return t < 0.5f ? u * u * ((c + 1) * u - c) / 2
                      : ((u - 2) * (u - 2) * ((c + 1) * (u - 2) + c) + 2) / 2;
    }
    // Running the out curve backwards and upside down gives the in curve.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::Flash: return WeightedFlash(t, 1);
    // The weight is t itself. At t = 1/3 the wave is at 1, so Flash gives 1, InFlash 5/9 and
    // OutFlash 7/9.
    case Ease::InFlash: return WeightedFlash(t, t);
    case Ease::OutFlash: return WeightedFlash(t, 1 - t);
    case Ease::InOutFlash: return WeightedFlash(t, 1 - std::abs(2 * t - 1));
  }
  // Reached only by a value that is not one of the enum's names, which then eases linearly.
  return t;
}

namespace {

// A new ease needs a row here and a larger count; without a row its name is not recognised and
// EaseName calls it "Linear".
constexpr std::array<std::pair<Ease, std::string_view>, 35> kNames = {{
    {Ease::Linear, "Linear"},
    {Ease::InSine, "InSine"}, {Ease::OutSine, "OutSine"}, {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"}, {Ease::OutQuad, "OutQuad"}, {Ease::InOutQuad, "InOutQuad"},
    {Ease::InCubic, "InCubic"}, {Ease::OutCubic, "OutCubic"}, {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"}, {Ease::OutQuart, "OutQuart"}, {Ease::InOutQuart, "InOutQuart"},
    {Ease::InQuint, "InQuint"}, {Ease::OutQuint, "OutQuint"}, {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"}, {Ease::OutExpo, "OutExpo"}, {Ease::InOutExpo, "InOutExpo"},
    {Ease::InCirc, "InCirc"}, {Ease::OutCirc, "OutCirc"}, {Ease::InOutCirc, "InOutCirc"},
    {Ease::InElastic, "InElastic"}, {Ease::OutElastic, "OutElastic"}, {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBack, "InBack"}, {Ease::OutBack, "OutBack"}, {Ease::InOutBack, "InOutBack"},
    {Ease::InBounce, "InBounce"}, {Ease::OutBounce, "OutBounce"}, {Ease::InOutBounce, "InOutBounce"},
    {Ease::Flash, "Flash"}, {Ease::InFlash, "InFlash"}, {Ease::OutFlash, "OutFlash"},
    {Ease::InOutFlash, "InOutFlash"},
}};

}  // namespace

std::optional<Ease> EaseFromName(std::string_view name) {
  // The match is exact, including case, so "outquad" is unknown.
  for (const auto& [ease, easeName] : kNames)
    if (easeName == name) return ease;
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  for (const auto& [candidate, name] : kNames)
    if (candidate == ease) return name;
  return "Linear";
}

}  // namespace engine
