/*
 * Computes where two screen rectangles overlap, from the inner edge on each side.
 */
#include "platform/ui/ui_draw_list.h"

#include <algorithm>

namespace engine {

UiRect UiRect::Intersect(const UiRect& other) const {
  const float left = std::max(x, other.x);
  const float top = std::max(y, other.y);
  const float right = std::min(xMax(), other.xMax());
  const float bottom = std::min(yMax(), other.yMax());
  // Rectangles that only touch along an edge count as not meeting.
  if (right <= left || bottom <= top) return {left, top, 0, 0};
  return {left, top, right - left, bottom - top};
}

}  // namespace engine
