#pragma once
#include "platform/scene/component.h"

namespace game {

// A bridge's intake (tagged "BridgeArea"), in front of its push object: a human of the
// bridge's crowd led into it leaves the crowd and is handed to the bridge as a pusher.
class BridgeIntake : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
