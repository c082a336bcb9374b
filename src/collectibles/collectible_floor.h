#pragma once
#include "platform/scene/component.h"

namespace game {

// The floor a collectible manager stands under, as its free humans know it: its number,
// for the trace, and the height they stand at. The stage's Floor is one.
class CollectibleFloor : public engine::Component {
 public:
  virtual int floorNumber() const = 0;
  virtual float surfaceY() const = 0;
};

}  // namespace game
