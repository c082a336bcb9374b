#pragma once
#include <vector>

#include "collectibles/collectible_floor.h"
#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"

namespace engine {
class Transform;
}

namespace game {

class Bridge;
class CollectibleManager;
class Tower;

// One floor of the stage: its number, its free humans, the towers and bridges of its
// teams and, on the final floor, the podium. The root object stands at the near edge of
// the floor; its world height is the surface humans stand on.
class Floor : public CollectibleFloor {
 public:
  int id = 0;
  engine::Handle<CollectibleManager> collectibleManager;
  std::vector<engine::Handle<Tower>> towers;
  std::vector<engine::Handle<Bridge>> bridges;
  std::vector<engine::Handle<engine::Transform>> podiumPositions;
  // How far from the near edge the entrance (its ramp, and the walkways over it) reaches:
  // a leader walks straight on until past it, since turning there runs it into a walkway.
  // 0 for a floor entered from its flat part.
  float entranceDepth = 0;

  int floorNumber() const override { return id; }
  float surfaceY() const override;
  // Whether a world position lies within the floor's entrance (see entranceDepth): never
  // on a floor without one, whatever stands behind its edge.
  bool InEntrance(const engine::Vector3& at) const;
  // The parent of this floor's collectibles: its collectible manager's transform.
  engine::Transform* collectibleHolder() const;

  // The last matching entry wins when two carry the same team.
  Tower* GetTowerWithTeamID(int teamID) const;
  Bridge* GetBridgeWithTeamID(int teamID) const;
  // Starts the blockers of that team's bridges on this floor and lets them pop.
  void InitializeBridge(int teamID);
  void InitializeAllBridges();
  // A team arriving on this floor short of the final one, over its bridge or up a wall:
  // its bridge here gets its blockers and its free humans start to come.
  void OpenToTeam(int teamID);
  void FindComponents();

  void Start() override;

  ENGINE_FIELDS(id, collectibleManager, towers, bridges, podiumPositions, entranceDepth);
  ENGINE_FIELD_RANGES((entranceDepth, 0.0f, 100.0f));

 private:
  void InitializeBridge(Bridge& bridge);
};

}  // namespace game
