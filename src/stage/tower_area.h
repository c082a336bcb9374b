#pragma once
#include "platform/scene/component.h"

namespace game {

// The ground in front of a tower (tagged "TowerArea"): a human of the tower's team that
// walks into it leaves its crowd for the wall.
class TowerArea : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
