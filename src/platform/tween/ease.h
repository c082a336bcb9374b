#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// Easing curves by name. Every curve maps 0 to exactly 0 and 1 to exactly 1; elastic and
// back curves overshoot in between. The flash curves blink between start and end: Flash
// evenly, InFlash growing towards the end, OutFlash fading from the start, InOutFlash
// strongest halfway.
enum class Ease : uint8_t {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Flash, InFlash, OutFlash, InOutFlash,
};

// What a tween uses when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

namespace ease_detail {
// Any curve at 0 < t < 1.
float Curve(Ease ease, float t);
}  // namespace ease_detail

// Eased progress for a linear progress strictly between 0 and 1. Inline because every
// running tween evaluates one each frame and most use the default curve.
inline float EvaluateEaseInside(Ease ease, float t) {
  if (ease == Ease::OutQuad) [[likely]] {
    const float remaining = 1 - t;
    return 1 - remaining * remaining;
  }
  return ease_detail::Curve(ease, t);
}

// Eased progress for a linear progress t; t is clamped to [0, 1].
inline float EvaluateEase(Ease ease, float t) {
  // Pinned ends: tweens must land exactly on their end value whatever the curve's rounding.
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  return EvaluateEaseInside(ease, t);
}

// "OutQuad", "InOutElastic", ... as written in the enum; nullopt for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
