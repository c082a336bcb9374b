#pragma once

#include "platform/core/data/fields.h"
#include "platform/core/math/color.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_element.h"

namespace engine {

// A coloured rectangle, optionally showing a picture and rounded, optionally filled
// only in part (progress bars).
class Image : public UiGraphic {
 public:
  enum class FillMethod { None, Horizontal, Vertical };

  SpriteRef sprite;
  Color color = Color::white();
  float cornerRadius = 0;  // canvas units
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1;  // 0..1, from the left or the bottom
  bool preserveAspect = false;

  // Multiplies color; controls set it for press feedback.
  Color tint = Color::white();

  void Draw(UiDrawList& list, const UiRect& rect, float pixelsPerUnit) const override;

  ENGINE_FIELDS(sprite, color, cornerRadius, fillMethod, fillAmount, preserveAspect, raycastTarget);
};

}  // namespace engine
