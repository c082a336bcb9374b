#include "presentation/marker_spread.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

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
    // Above and below the bar in turn, the first listed on it: a stack stays short.
    for (size_t i = first; i < end; ++i) {
      const auto inStack = static_cast<float>(i - first);
      const float rung = std::ceil(inStack / 2);
      shown[i].marker->anchoredPosition.y = (i - first) % 2 == 1 ? step * rung : -step * rung;
    }
    first = end;
  }
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::MarkerSpread);
