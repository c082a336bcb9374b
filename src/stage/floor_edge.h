#pragma once
#include "platform/scene/component.h"

namespace game {

// A floor's near edge (tagged "StageWall"), across its ramp: a leader walking through it
// is on that floor from then on.
class FloorEdge : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
