#pragma once
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace game {

// Keeps its object (a ring picture drawn over the scene) at the feet of the player's
// leader, so the player finds their leader inside any crowd. Gone once the match ends.
class PlayerLeaderRing : public engine::Component {
 public:
  float lift = 0.05f;  // above the leader's feet, so the ring never sinks into the deck

  void LateUpdate() override;

  ENGINE_FIELDS(lift);
  ENGINE_FIELD_RANGES((lift, 0.0f, 2.0f));
};

}  // namespace game
