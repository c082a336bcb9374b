/*
 * Fits the designed stage to the level in two steps that share the `floors` list. Awake cuts the
 * floors the level does not need, renumbers the rest and re-aims their towers and bridges. Start
 * then moves the floors into place and records the result in the trace. The cut has to come first,
 * because the line-up spaces floors by the ids it assigns.
 */
#include "stage/floor_manager.h"

#include <unordered_map>

#include "platform/base/json/json.h"

#include "match/match_state.h"
#include "match/settings.h"
#include "platform/base/trace.h"
#include "platform/data/field_codec.h"
#include "platform/scene/world.h"
#include "stage/bridge.h"
#include "stage/floor.h"
#include "stage/tower.h"

namespace game {

Floor* FloorManager::GetFloor(int id) const {
  const int n = floorCount();
  if (n == 0) return nullptr;
  // The added n brings a negative remainder back into range: with 4 floors, id 5 gives 1 and id -1
  // gives 3.
  const int wrapped = ((id % n) + n) % n;
  return floors[wrapped].Get();
}

// Goes by the floor's id, not its place in the list, so it holds only while ids run from 0 without
// gaps.
bool FloorManager::IsFinal(const Floor& floor) const { return floor.id + 1 == floorCount(); }

void FloorManager::CutStage(int bridgeFloors) {
  const int n = floorCount();
  // Returning here leaves ids and routes as designed. Otherwise the last entry is kept whatever
  // its id: of 5 floors with bridgeFloors 2, ids 0 and 1 stay, 2 and 3 go, and the last floor
  // becomes id 2.
  if (bridgeFloors - 1 >= n) return;
  std::vector<engine::Handle<Floor>> kept;
  std::vector<Floor*> cut;
  for (int i = 0; i < n; ++i) {
    Floor* floor = floors[i].Get();
    if (i < n - 1 && floor && floor->id > bridgeFloors - 1)
      cut.push_back(floor);
    else
      kept.push_back(floors[i]);
  }
  // The list lets go of the cut floors before they are destroyed, so the renumbering below meets
  // only survivors.
  floors = std::move(kept);
  // At once, so nothing on a cut floor sets itself up in this load.
  for (Floor* floor : cut) engine::World::Current().DestroyImmediate(floor->gameObject());
  for (int i = 0; i < floorCount(); ++i)
    if (Floor* floor = floors[i].Get()) floor->id = i;
  PointRoutesAtNextFloors();
}

// The last floor has none after it, so the loop stops short of it and its own towers and bridges
// keep their targets.
void FloorManager::PointRoutesAtNextFloors() {
  // A designed top floor may have been cut away: every tower and bridge leads to the next
  // floor of the list.
  for (int i = 0; i + 1 < floorCount(); ++i) {
    Floor* floor = floors[i].Get();
    if (!floor) continue;
    for (const auto& tower : floor->towers)
      if (tower) tower->topFloor = floors[i + 1];
    for (const auto& bridge : floor->bridges)
      if (bridge) bridge->nextFloor = floors[i + 1];
  }
}

// Only each floor's first bridge and first tower are measured. With first bridges 10 and 15 long,
// floors 0, 1 and 2 land at z 0, 34 and 73, since a bridge's length counts only for the floors
// after it. A first tower for 10 humans and a shoulder height of 0.5 put the next floor 5 higher.
void FloorManager::LineUpFloors() {
  const float shoulder = Settings::s ? Settings::s->runnerStackShoulderHeight : 0;
  float runningLength = 0;
  bool hasBelow = false;
  float nextY = 0;
  for (const auto& handle : floors) {
    Floor* floor = handle.Get();
    if (!floor) continue;
    engine::Transform& place = floor->transform();
    const engine::Vector3 at = place.position();
    // Each floor stands on the tops of the towers of the floor below, whatever the cut left.
    const float y = hasBelow ? nextY : at.y;
    place.SetPosition({at.x, y, kFloorSpacing * static_cast<float>(floor->id) + runningLength});
    if (!floor->bridges.empty() && floor->bridges[0]) runningLength += floor->bridges[0]->length;
    nextY = y;
    // Cleared for each floor, so one that follows a floor without a first tower keeps its own
    // height.
    hasBelow = false;
    if (!floor->towers.empty() && floor->towers[0]) {
      nextY = y + static_cast<float>(floor->towers[0]->capacity) * shoulder;
      hasBelow = true;
    }
  }
  // Done after the loop, which keeps each floor's x: this changes x alone and leaves the y and z
  // just set. With 3 floors x becomes 0, with 4 it becomes -7.
  MatchState* match = MatchState::Find();
  if (Floor* final = match ? match->finalFloor.Get() : nullptr) {
    const engine::Vector3 at = final->transform().position();
    final->transform().SetPosition({floorCount() % 2 == 1 ? kFinalFloorXOdd : kFinalFloorXEven, at.y, at.z});
  }
}

// The match lists one capacity per bridge floor, so the list's size is the number to keep. Without
// a match the designed stage stays whole.
void FloorManager::Awake() {
  const MatchState* match = MatchState::Find();
  if (match) CutStage(static_cast<int>(match->bridgeCapacities.size()));
}

void FloorManager::Start() {
  LineUpFloors();
  TraceStage();
}

void FloorManager::TraceStage() const {
  engine::Json list = engine::Json::array();
  for (const auto& handle : floors) {
    const Floor* floor = handle.Get();
    if (!floor) continue;
    const engine::Vector3 at = floor->transform().position();
    engine::Json bridges = engine::Json::array();
    for (const auto& bridge : floor->bridges)
      if (bridge) bridges.push_back({{"team", bridge->teamID}, {"capacity", bridge->capacity}, {"length", bridge->length}});
    engine::Json towers = engine::Json::array();
    for (const auto& tower : floor->towers)
      if (tower) towers.push_back({{"team", tower->teamID}, {"capacity", tower->capacity}});
    list.push_back({{"id", floor->id}, {"position", {at.x, at.y, at.z}}, {"bridges", bridges}, {"towers", towers}});
  }
  engine::Trace::Event("stage", {{"floors", list}});
}

void FloorManager::CheckBuilt(engine::FieldReader& reader) const {
  engine::FieldReader::Step step(reader, "floors");
  if (floors.size() < kLeastFloors)
    reader.Fail("expected the floors in stage order, a first floor and the final floor at least, got " +
                std::to_string(floors.size()));
  std::unordered_map<const Floor*, std::size_t> places;
  for (std::size_t i = 0; i < floors.size(); ++i) {
    engine::FieldReader::Step at(reader, i);
    const Floor* floor = floors[i].Get();
    if (!floor) reader.Fail("expected a floor, got nothing");
    // When the floor is already known, emplace keeps the first entry, which lets the message name
    // the earlier place.
    if (const auto [earlier, added] = places.emplace(floor, i); !added)
      reader.Fail("expected each floor once, got floors[" + std::to_string(earlier->second) + "] again");
    // The cut, the spacing and IsFinal all go by id, so it has to equal the place in the list from
    // the start.
    if (floor->id != static_cast<int>(i))
      reader.Fail("expected the floor numbered " + std::to_string(i) + " (its place in the list), got floor " +
                  std::to_string(floor->id));
  }
}

}  // namespace game

// The floor list is cut before floors, bridges and teams set themselves up, and lined up
// before any floor starts.
ENGINE_REGISTER_COMPONENT(game::FloorManager, -100);
