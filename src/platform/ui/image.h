#pragma once

#include "platform/base/math/color.h"
#include "platform/data/fields.h"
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
  // A backdrop: where its rectangle meets an edge of the safe area its colour carries on
  // to the screen's edge (under a notch, round corners, a home bar), while what is laid
  // out inside it keeps clear of them.
  bool reachScreenEdges = false;

  // Multiplies color; controls set it for press feedback.
  Color tint = Color::white();

  void Draw(UiDrawList& list, const UiRect& rect, float pixelsPerUnit) const override;

  ENGINE_FIELDS(sprite, color, cornerRadius, fillMethod, fillAmount, preserveAspect, reachScreenEdges,
                raycastTarget);

 private:
  UiRect DrawnRect(const UiRect& rect, float screenWidth, float screenHeight) const;
};

}  // namespace engine
