#pragma once
#include "match/team_ids.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace game {

// A team's start stand: when the team's own active leader steps off it, it shrinks away
// and is removed.
class StandController : public engine::Component {
 public:
  static constexpr float kShrinkSeconds = 0.4f;
  static constexpr const char* kPlayerTag = "Player";

  int teamID = 0;

  void Start() override;
  void OnTriggerExit(engine::Collider& other) override;

  ENGINE_FIELDS(teamID);
  ENGINE_FIELD_RANGES((teamID, 0, kLastTeamId));

 private:
  bool shrinking_ = false;
};

// Hands its object back to the object pool when it goes.
class PoolDestroyer : public engine::Component {
 public:
  void OnDestroy() override;
};

}  // namespace game
