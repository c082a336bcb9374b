#pragma once
#include "platform/scene/component.h"

namespace game {

class Floor;
class Tower;

// A team's leader as the stage's volumes meet it (the leader, in characters, is one):
// a wall's foot offers it the climb, a floor's edge puts it on that floor. It answers by
// its own state.
class StageRunner : public engine::Component {
 public:
  virtual void ReachWallFoot(Tower& wall) = 0;
  virtual void CrossFloorEdge(Floor& floor) = 0;
};

}  // namespace game
