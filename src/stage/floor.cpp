/*
 * Answers where a floor's surface and entrance lie and which tower or bridge is a team's, and
 * opens the floor to teams. Floor 0 starts all its bridges in Start, so ids must be settled by
 * then; another floor's bridges wait for a call from outside. Lookups and loops skip empty
 * handles.
 */
#include "stage/floor.h"

#include "collectibles/collectible_manager.h"
#include "platform/base/trace.h"
#include "platform/scene/transform.h"
#include "stage/bridge.h"
#include "stage/tower.h"

namespace game {

float Floor::surfaceY() const { return transform().position().y; }

// Only z counts, and the end itself is outside: with the root at z 24 and a depth of 5, z 28.9 is
// inside and z 29 is not. On a floor with an entrance, points behind the near edge count as inside
// too.
bool Floor::InEntrance(const engine::Vector3& at) const {
  // Floors stand square to the stage, which runs along +z from each floor's near edge.
  return entranceDepth > 0 && at.z - transform().position().z < entranceDepth;
}

engine::Transform* Floor::collectibleHolder() const {
  CollectibleManager* manager = collectibleManager.Get();
  return manager ? &manager->transform() : nullptr;
}

Tower* Floor::GetTowerWithTeamID(int teamID) const {
  Tower* found = nullptr;
  for (const auto& tower : towers)
    if (tower && tower->teamID == teamID) found = tower.Get();
  return found;
}

Bridge* Floor::GetBridgeWithTeamID(int teamID) const {
  Bridge* found = nullptr;
  for (const auto& bridge : bridges)
    if (bridge && bridge->teamID == teamID) found = bridge.Get();
  return found;
}

void Floor::InitializeBridge(int teamID) {
  for (const auto& bridge : bridges)
    if (bridge && bridge->teamID == teamID) InitializeBridge(*bridge);
}

void Floor::InitializeAllBridges() {
  for (const auto& bridge : bridges)
    if (bridge) InitializeBridge(*bridge);
}

void Floor::OpenToTeam(int teamID) {
  InitializeBridge(teamID);
  if (CollectibleManager* collectibles = collectibleManager.Get()) collectibles->InitializeForTeam(teamID);
}

void Floor::InitializeBridge(Bridge& bridge) {
  engine::Trace::Event("bridge_started", {{"team", bridge.teamID}, {"floor", id}, {"capacity", bridge.capacity}});
  StartRoutine(bridge.CreateBlockerHumans());
  bridge.shouldPop = true;
}

void Floor::FindComponents() {
  if (!collectibleManager) collectibleManager = GetComponentInChildren<CollectibleManager>();
}

void Floor::Start() {
  FindComponents();
  // The first floor's bridges guard their decks from the start; later floors wait for a team.
  if (id == 0) InitializeAllBridges();
}
}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Floor);
