/*
 * Builds at most one quad for the draw list, first fitting it to the picture's shape and then
 * narrowing its clip to the filled part.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/core/data/field_codec.h"

namespace engine {

void Image::Draw(UiDrawList& list, const UiRect& rect, float pixelsPerUnit) const {
  UiQuad quad;
  quad.rect = rect;
  quad.color = color * tint;
  quad.texture = sprite ? sprite->texture.get() : nullptr;
  quad.cornerRadius = cornerRadius * pixelsPerUnit;
  quad.clip = {0, 0, static_cast<float>(list.screenWidth), static_cast<float>(list.screenHeight)};
  if (quad.color.a <= 0) return;
  if (preserveAspect && quad.texture && quad.texture->width > 0 && quad.texture->height > 0) {
    const float aspect = static_cast<float>(quad.texture->width) / static_cast<float>(quad.texture->height);
    // A square picture in a 200 by 100 rectangle becomes 100 by 100, moved 50 right to stay
    // centred. The lower bound on the height avoids dividing by zero.
    if (rect.width / std::max(rect.height, 1e-6f) > aspect) {
      quad.rect.width = rect.height * aspect;
      quad.rect.x = rect.x + (rect.width - quad.rect.width) / 2;
    } else {
      quad.rect.height = rect.width / aspect;
      quad.rect.y = rect.y + (rect.height - quad.rect.height) / 2;
    }
  }
  const float fill = std::clamp(fillAmount, 0.f, 1.f);
  if (fillMethod != FillMethod::None) {
    if (fill <= 0) return;
    // Clipping instead of shrinking keeps rounded ends and the picture in place.
    if (fillMethod == FillMethod::Horizontal) {
      quad.clip.width = std::max(0.f, quad.rect.x + quad.rect.width * fill - quad.clip.x);
    } else {
      // y grows downwards, so filling from the bottom lowers the top edge: with y 100, height 200
      // and fill 0.25 the clip starts at 250.
      const float top = quad.rect.yMax() - quad.rect.height * fill;
      quad.clip.height = std::max(0.f, quad.clip.yMax() - top);
      quad.clip.y = top;
    }
  }
  list.quads.push_back(quad);
}

ENGINE_REGISTER_COMPONENT(Image);
ENGINE_ENUM_NAMES(Image::FillMethod, None, Horizontal, Vertical);

}  // namespace engine
