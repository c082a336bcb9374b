#pragma once
#include <vector>

#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/ui/rect_layout.h"

namespace game {

// Keeps the progress bar's markers from sitting on one another: markers closer along the
// bar than `gap` form a stack: in the order they are listed, the first stays on the bar
// and each next one goes `step` higher, so every runner stays in sight and none covers
// what lies under the bar. Runs after the bar has placed them along it.
class MarkerSpread : public engine::Component {
 public:
  std::vector<engine::Handle<engine::RectLayout>> markers;
  float gap = 12;   // layout units along the bar
  float step = 12;  // layout units up the screen

  void LateUpdate() override;

  ENGINE_FIELDS(markers, gap, step);
  ENGINE_FIELD_RANGES((gap, 0.0f, 500.0f), (step, 0.0f, 500.0f));

 private:
  struct Placed {
    engine::RectLayout* marker;
    float along;
    size_t listed;
  };
  // Kept between frames so a settled frame allocates nothing.
  std::vector<Placed> shown_;
};

}  // namespace game
