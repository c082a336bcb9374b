#pragma once
#include "platform/scene/component.h"

namespace game {

// A tower's foot (tagged "JumpArea"), where leaders start climbing and followers jump on:
// a human walking to a wall that reaches it is handed to that wall, which stacks it or,
// full, throws it over onto the floor above; a leader is offered the climb.
class JumpArea : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
