#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/data/fields.h"
#include "platform/core/handle.h"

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
class Floor : public engine::Component {
 public:
  int id = 0;
  engine::Handle<CollectibleManager> collectibleManager;
  std::vector<engine::Handle<Tower>> towers;
  std::vector<engine::Handle<Bridge>> bridges;
  std::vector<engine::Handle<engine::Transform>> podiumPositions;

  float surfaceY() const;
  // The parent of this floor's collectibles: its collectible manager's transform.
  engine::Transform* collectibleHolder() const;

  // The last matching entry wins when two carry the same team.
  Tower* GetTowerWithTeamID(int teamID) const;
  Bridge* GetBridgeWithTeamID(int teamID) const;
  // Starts the blockers of that team's bridges on this floor and lets them pop.
  void InitializeBridge(int teamID);
  void InitializeAllBridges();
  void FindComponents();

  void Start() override;

  ENGINE_FIELDS(id, collectibleManager, towers, bridges, podiumPositions);

 private:
  void InitializeBridge(Bridge& bridge);
};

}  // namespace game
