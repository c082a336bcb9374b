#pragma once
#include <vector>

#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"

namespace game {

class Floor;
class FloorManager;
class Team;

// The stage and the teams of a match scene as its designer wires them, beside the match
// hub on its object. It knows their types, which the hub's folder does not, so it checks
// them as the scene loads and hands them to the match state as it wakes, right after the
// hub and before anyone else reads them (its execution order is the hub's).
class MatchLineup : public engine::Component {
 public:
  engine::Handle<FloorManager> floorManager;
  std::vector<engine::Handle<Team>> teams;
  engine::Handle<Team> playerTeam;
  engine::Handle<Floor> finalFloor;

  void Awake() override;

  ENGINE_FIELDS(floorManager, teams, playerTeam, finalFloor);
  // A match needs its stage, the player's team and every team at the index of its id.
  void CheckBuilt(engine::FieldReader& reader) const;
};

}  // namespace game
