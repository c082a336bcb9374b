#include "presentation/marker_spread.h"

#include <algorithm>

#include "platform/scene/game_object.h"

namespace game {

namespace {
float CentreAlong(const engine::RectLayout& marker) { return (marker.offsetMin().x + marker.offsetMax().x) / 2; }
}  // namespace

void MarkerSpread::LateUpdate() {
  std::vector<Placed>& shown = shown_;
  shown.clear();
  for (size_t i = 0; i < markers.size(); ++i)
    if (engine::RectLayout* marker = markers[i].Get(); marker && marker->gameObject().activeInHierarchy())
      shown.push_back({marker, CentreAlong(*marker), i});
  std::sort(shown.begin(), shown.end(), [](const Placed& a, const Placed& b) { return a.along < b.along; });
  // Runs of markers each within `gap` of the one before share a stack.
  size_t first = 0;
  while (first < shown.size()) {
    size_t end = first + 1;
    while (end < shown.size() && shown[end].along - shown[end - 1].along < gap) ++end;
    std::sort(shown.begin() + static_cast<std::ptrdiff_t>(first), shown.begin() + static_cast<std::ptrdiff_t>(end),
              [](const Placed& a, const Placed& b) { return a.listed < b.listed; });
    // Only upward: below the bar lie the level's pill and the wall plates.
    for (size_t i = first; i < end; ++i) shown[i].marker->anchoredPosition.y = step * static_cast<float>(i - first);
    first = end;
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::MarkerSpread);
