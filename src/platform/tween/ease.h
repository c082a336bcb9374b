#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Easing curves by name. Every curve maps 0 to exactly 0 and 1 to exactly 1; elastic and
// back curves overshoot in between. The flash curves blink between start and end: Flash
// evenly, InFlash growing towards the end, OutFlash fading from the start, InOutFlash
// strongest halfway.
enum class Ease {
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

// Eased progress for a linear progress t; t is clamped to [0, 1].
float EvaluateEase(Ease ease, float t);

// "OutQuad", "InOutElastic", ... as written in the enum; nullopt for an unknown name.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
