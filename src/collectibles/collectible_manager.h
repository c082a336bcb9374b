#pragma once
#include <vector>

#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace game {

class Collectible;
class CollectibleFloor;

// The free humans of one floor: spawns them at the floor's free spawn points, knows
// which teams the floor is open to, tops it up at an interval and picks a target for a
// bot. A child of its floor; its transform is the parent of its collectibles.
class CollectibleManager : public engine::Component {
 public:
  // Seconds before the opening batch of the first floor.
  static constexpr float kOpeningDelay = 1.5f;
  static constexpr int kNoTeam = -1;
  // Seconds between top-ups, the same on every floor: a rule of the race, not a stage value.
  static constexpr float kTopUpInterval = 2;

  // Its direct children are the floor's spawn points.
  engine::Handle<engine::Transform> spawnPositionsHolder;
  std::vector<int> initializedTeams;

  // Spawns count collectibles spread over about a second after delay; teamIndex, unless
  // kNoTeam, opens the floor to that team first. The caller starts it on this manager.
  engine::Routine SpawnCollectibles(float count, float delay, bool playSound, int teamIndex);
  void SpawnCollectible(const engine::Vector3& position, engine::Transform& holder, engine::Transform* spawnPoint);
  void Remove(Collectible& collectible);
  // A random free human the team may take, none when there is none; `passOver` is left
  // out while there are others to choose from.
  Collectible* GetRandomCollectible(int teamID, const Collectible* passOver = nullptr) const;
  // Whether GetRandomCollectible would find one for the team.
  bool HasCollectibleFor(int teamID) const;
  void InitializeForTeam(int teamIndex);
  void RemoveTeam(int teamIndex);
  int GetCollectibleCountForTeam(int teamIndex) const;
  float timeSinceLastCollectibleCheck() const;

  const std::vector<engine::Handle<Collectible>>& liveCollectibles() const { return collectibles; }
  int freeSpawnPointCount() const { return static_cast<int>(availableSpawnTransforms.size()); }
  // The number of the floor it stands under, -1 without one.
  int floorId() const;
  bool isInitialized() const { return initialized; }

  void Start() override;
  void Update() override;

  ENGINE_FIELDS(spawnPositionsHolder);

 private:
  void Register(int teamIndex);
  // With colour coding on a team may take only the free humans of its colour.
  static bool IsFor(const Collectible& collectible, int teamID);

  std::vector<engine::Handle<Collectible>> collectibles;
  std::vector<engine::Handle<engine::Transform>> availableSpawnTransforms;
  double lastCollectibleCheck = 0;
  engine::Handle<CollectibleFloor> floor_;
  bool initialized = false;
};

}  // namespace game
