/*
 * Turns an image component into at most one quad on the draw list. Draw starts from the rectangle
 * DrawnRect gives, which may reach out to the screen's edges, then fits the picture's proportions
 * and last cuts the clip down for a partial fill. Both methods are const and keep nothing between
 * calls.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/data/field_codec.h"
#include "platform/input/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_layout.h"

namespace engine {
namespace {
// How near a rectangle's side must be to a safe-area edge to count as meeting it.
constexpr float kEdgePixels = 1;
}  // namespace

// Each side is tested on its own, so one away from the safe area stays put: with a left inset of
// 40, a span from 40.4 to 300 becomes 0 to 300.
UiRect Image::DrawnRect(const UiRect& rect, float screenWidth, float screenHeight) const {
  if (!reachScreenEdges) return rect;
  const RectLayout* layout = GetComponent<RectLayout>();
  const Canvas* canvas = layout ? layout->canvas() : nullptr;
  if (!canvas || !canvas->keepInSafeArea) return rect;
  const Screen::Insets insets = Screen::safeArea();
  float left = rect.x, top = rect.y, right = rect.xMax(), bottom = rect.yMax();
  if (std::abs(left - insets.left) < kEdgePixels) left = 0;
  if (std::abs(top - insets.top) < kEdgePixels) top = 0;
  if (std::abs(right - (screenWidth - insets.right)) < kEdgePixels) right = screenWidth;
  if (std::abs(bottom - (screenHeight - insets.bottom)) < kEdgePixels) bottom = screenHeight;
  return {left, top, right - left, bottom - top};
}

void Image::Draw(UiDrawList& list, const UiRect& rect, float pixelsPerUnit) const {
  UiQuad quad;
  quad.rect = DrawnRect(rect, static_cast<float>(list.screenWidth), static_cast<float>(list.screenHeight));
  quad.color = color * tint;
  quad.texture = sprite ? sprite->texture.get() : nullptr;
  quad.cornerRadius = cornerRadius * pixelsPerUnit;
  quad.clip = {0, 0, static_cast<float>(list.screenWidth), static_cast<float>(list.screenHeight)};
  if (quad.color.a <= 0) return;
  if (preserveAspect && quad.texture && quad.texture->width > 0 && quad.texture->height > 0) {
    const float aspect = static_cast<float>(quad.texture->width) / static_cast<float>(quad.texture->height);
    // A square picture in a 200 x 100 rectangle gives 2 > 1, so the quad becomes 100 wide and
    // starts 50 further right. The floor on the height avoids dividing by zero.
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
      // With clip.x at 0, x 100, width 200 and fill 0.25 give a clip width of 150.
      quad.clip.width = std::max(0.f, quad.rect.x + quad.rect.width * fill - quad.clip.x);
    } else {
      const float top = quad.rect.yMax() - quad.rect.height * fill;
      // Worked out before clip.y moves, because the clip's yMax() must still be the screen's
      // bottom.
      quad.clip.height = std::max(0.f, quad.clip.yMax() - top);
      quad.clip.y = top;
    }
  }
  list.quads.push_back(quad);
}

ENGINE_REGISTER_COMPONENT(Image);
ENGINE_ENUM_NAMES(Image::FillMethod, None, Horizontal, Vertical);

}  // namespace engine
