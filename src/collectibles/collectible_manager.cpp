/*
 * Keeps two lists for one floor, the live collectibles and the free spawn points, and moves points
 * between them. SpawnCollectibles takes a point off the free list, SpawnCollectible ties it to the
 * new collectible, and Remove puts it back. Floor 0 opens itself in Start, while other floors wait
 * for a call such as InitializeForTeam. Once a spawn routine has run its first lines, Update tops
 * the floor up for as long as initializedTeams has an entry.
 */
#include "collectibles/collectible_manager.h"

#include <algorithm>

#include "collectibles/collectible.h"
#include "collectibles/collectible_floor.h"
#include "match/level_plan.h"
#include "match/match_events.h"
#include "match/match_state.h"
#include "match/race_team.h"
#include "match/settings.h"
#include "match/team_ids.h"
#include "platform/base/debug_log.h"
#include "platform/base/math/random.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/data/scene_loader.h"
#include "platform/scene/transform.h"

namespace game {

namespace {
// A team arriving on an upper floor brings this many collectibles, both ends included.
constexpr int kFewestOnArrival = 2;
constexpr int kMostOnArrival = 3;
}  // namespace

int CollectibleManager::floorId() const {
  const CollectibleFloor* own = floor_.Get();
  return own ? own->floorNumber() : -1;
}

void CollectibleManager::Start() {
  // Collectibles already placed under this object count as live from the start; the object itself
  // is left out.
  for (Collectible* placed : gameObject().GetComponentsInChildren<Collectible>())
    if (&placed->gameObject() != &gameObject()) collectibles.emplace_back(placed);
  floor_ = GetComponentInParent<CollectibleFloor>();
  if (engine::Transform* holder = spawnPositionsHolder.Get())
    for (int i = 0; i < holder->childCount(); ++i) availableSpawnTransforms.emplace_back(&holder->GetChild(i));
  const CollectibleFloor* own = floor_.Get();
  // Spawn points are gathered on every floor, but the opening batch belongs to floor 0. A manager
  // with no floor above it stops here too.
  if (!own || own->floorNumber() != 0) return;
  const MatchState* match = MatchState::Find();
  // Without a match the floor is the player's alone.
  const int level = match ? match->currentLevel : level_plan::kPlayerAloneLevel;
  std::vector<int> matchTeams{kPlayerTeamId};
  if (match) {
    matchTeams.clear();
    for (int i = 0; i < static_cast<int>(match->teams.size()); ++i)
      if (const RaceTeam* team = match->teamAt(i)) matchTeams.push_back(team->id);
  }
  // The first floor registers its teams as they come, without checking for repeats.
  for (int team : level_plan::OpeningTeamsFor(level, matchTeams)) initializedTeams.push_back(team);
  // The teams are registered just above, hence kNoTeam. The top-up clock starts when the routine
  // does, and its 2 seconds outlast the opening delay of 1.5.
  StartRoutine(SpawnCollectibles(static_cast<float>(level_plan::OpeningBatchFor(level)), kOpeningDelay, true, kNoTeam));
}

float CollectibleManager::timeSinceLastCollectibleCheck() const {
  // Subtracted as double and narrowed afterwards, so the short difference stays precise late in a
  // long run.
  return static_cast<float>(engine::Time::time() - lastCollectibleCheck);
}

void CollectibleManager::Update() {
  if (!initialized || timeSinceLastCollectibleCheck() <= kTopUpInterval) return;
  if (!initializedTeams.empty()) StartRoutine(SpawnCollectibles(1, 0, false, kNoTeam));
  // Restarted even when no team is registered, so the check still runs once per interval.
  lastCollectibleCheck = engine::Time::time();
}

void CollectibleManager::Register(int teamIndex) {
  if (std::find(initializedTeams.begin(), initializedTeams.end(), teamIndex) == initializedTeams.end())
    initializedTeams.push_back(teamIndex);
}

engine::Routine CollectibleManager::SpawnCollectibles(float count, float delay, bool playSound, int teamIndex) {
  // The manager may be gone when a wait ends, so the loop tests this handle before it touches a
  // member.
  const engine::Handle<CollectibleManager> self(this);
  initialized = true;
  lastCollectibleCheck = engine::Time::time();
  // Registered ahead of the waits: a repeated InitializeForTeam then finds the team and adds no
  // second batch, and CodeColour has a team to choose from when the collectibles start.
  if (teamIndex != kNoTeam) Register(teamIndex);
  if (delay > 0) co_await engine::WaitForSeconds{delay};
  for (int i = 0; static_cast<float>(i) < count; ++i) {
    // When the points run out, the rest of the batch is dropped, not put off.
    if (!self || availableSpawnTransforms.empty()) co_return;
    const int pick = engine::Random::Shared().RangeExclusive(0, freeSpawnPointCount());
    const engine::Handle<engine::Transform> point = availableSpawnTransforms[static_cast<size_t>(pick)];
    // Taken off the list before spawning, so no other spawn can pick the same point.
    availableSpawnTransforms.erase(availableSpawnTransforms.begin() + pick);
    if (engine::Transform* spot = point.Get()) {
      // Collectibles stand on their own floor, which may lie well above world height 0.
      const float height = floor_ ? floor_->surfaceY() : 0;
      SpawnCollectible({spot->position().x, height, spot->position().z}, transform(), spot);
    }
    // Raised for every other collectible: a batch of 5 raises it at i = 0, 2 and 4.
    if (playSound && i % 2 == 0) RaiseMatchEvent(MatchEventKind::FreeHumansSpawned, kNoTeamOfEvent);
    // A batch of 4 waits 0.25 seconds after each one, a second in all. A count of 0 never enters
    // the loop, so nothing divides by it.
    co_await engine::WaitForSeconds{1.0f / count};
  }
}

void CollectibleManager::SpawnCollectible(const engine::Vector3& position, engine::Transform& holder,
                                          engine::Transform* spawnPoint) {
  if (!Settings::s) return;
  engine::GameObject* clone =
      engine::Instantiate(Settings::s->collectiblePrefab, &holder, position, engine::Quaternion::Identity());
  Collectible* collectible = clone ? clone->GetComponent<Collectible>() : nullptr;
  if (!collectible) {
    // Without a collectible there is nothing to free the point again: keep it available.
    if (spawnPoint) availableSpawnTransforms.emplace_back(spawnPoint);
    return;
  }
  collectibles.emplace_back(collectible);
  // Remove reads the point from here to free it again.
  collectible->spawnPosition = spawnPoint;
}

void CollectibleManager::Remove(Collectible& collectible) {
  if (engine::Transform* point = collectible.spawnPosition.Get()) {
    // A point listed twice could be given to two collectibles at once.
    const bool listed = std::find(availableSpawnTransforms.begin(), availableSpawnTransforms.end(), point) !=
                        availableSpawnTransforms.end();
    if (!listed) availableSpawnTransforms.emplace_back(point);
  }
  collectibles.erase(std::remove(collectibles.begin(), collectibles.end(), &collectible), collectibles.end());
}

bool CollectibleManager::IsFor(const Collectible& collectible, int teamID) {
  const bool coded = Settings::s && Settings::s->colorCodedCollectibles;
  // With colour coding off, any team may take any collectible and teamID is ignored.
  return !coded || collectible.teamID == teamID;
}

bool CollectibleManager::HasCollectibleFor(int teamID) const {
  return std::any_of(collectibles.begin(), collectibles.end(),
                     [teamID](const auto& c) { return c && IsFor(*c, teamID); });
}

Collectible* CollectibleManager::GetRandomCollectible(int teamID, const Collectible* passOver) const {
  std::vector<Collectible*> choices;
  for (const auto& collectible : collectibles)
    if (collectible && IsFor(*collectible, teamID)) choices.push_back(collectible.Get());
  // With A and B to choose from and A passed over, B is returned; when A is the sole choice it is
  // returned all the same. A null passOver matches nothing.
  if (choices.size() > 1) choices.erase(std::remove(choices.begin(), choices.end(), passOver), choices.end());
  if (choices.empty()) return nullptr;
  return choices[static_cast<size_t>(engine::Random::Shared().RangeExclusive(0, static_cast<int>(choices.size())))];
}

void CollectibleManager::InitializeForTeam(int teamIndex) {
  // Only a team not yet registered brings a batch. After RemoveTeam it counts as new and brings
  // another.
  if (std::find(initializedTeams.begin(), initializedTeams.end(), teamIndex) != initializedTeams.end()) return;
  const int count = engine::Random::Shared().RangeInclusive(kFewestOnArrival, kMostOnArrival);
  StartRoutine(SpawnCollectibles(static_cast<float>(count), 0, true, teamIndex));
}

void CollectibleManager::RemoveTeam(int teamIndex) {
  engine::Debug::Log("Team removed");
  // Takes out repeats as well, which the first floor may hold. Collectibles already in the team's
  // colour stay; when the list is empty, top-ups stop.
  initializedTeams.erase(std::remove(initializedTeams.begin(), initializedTeams.end(), teamIndex),
                         initializedTeams.end());
}

int CollectibleManager::GetCollectibleCountForTeam(int teamIndex) const {
  // Compares teamID whether or not colour coding is on, unlike IsFor.
  return static_cast<int>(std::count_if(collectibles.begin(), collectibles.end(),
                                        [teamIndex](const auto& c) { return c && c->teamID == teamIndex; }));
}
}  // namespace game

ENGINE_REGISTER_COMPONENT(game::CollectibleManager);
