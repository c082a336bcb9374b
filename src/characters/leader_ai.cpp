#include "characters/leader_ai.h"

#include <limits>

#include "characters/climber.h"
#include "characters/leader.h"
#include "characters/team.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_manager.h"
#include "match/level_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/math/random.h"
#include "platform/core/time.h"
#include "platform/core/trace.h"
#include "platform/core/transform.h"
#include "platform/physics/collider.h"
#include "stage/bridge.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"

namespace game {

namespace {
constexpr const char* kPlayerTag = "Player";
constexpr int kNoFloorCapacity = std::numeric_limits<int>::max();

nlohmann::json Point(const engine::Vector3& at) { return {at.x, at.y, at.z}; }
}  // namespace

const char* ToString(LeaderAI::Decision decision) {
  switch (decision) {
    case LeaderAI::Decision::Idle:
      return "Idle";
    case LeaderAI::Decision::Collect:
      return "Collect";
    case LeaderAI::Decision::Advance:
      return "Advance";
  }
  return "?";
}

LeaderAI::Decision LeaderAI::Decide(int gatheredOnFloor, int atBridge, int bridgeCapacity, float needDraw) {
  // In floats: a floor without a bridge reports the largest int as its capacity.
  const float need = static_cast<float>(bridgeCapacity) + needDraw;
  const float have = static_cast<float>(gatheredOnFloor) + static_cast<float>(atBridge);
  return need > have ? Decision::Collect : Decision::Advance;
}

double LeaderAI::timeSinceLastDecision() const { return engine::Time::time() - lastDecisionTime; }

Floor* LeaderAI::CurrentFloor() const {
  const Team* own = team.Get();
  const Leader* head = own ? own->leader.Get() : nullptr;
  return head ? head->floor.Get() : nullptr;
}

int LeaderAI::pusherCapacityOfCurrentFloor() const {
  const Floor* floor = CurrentFloor();
  const LevelManager* match = LevelManager::Find();
  const FloorManager* stage = match ? match->floorManager.Get() : nullptr;
  return floor && stage ? stage->GetBridgeCapacityOfFloor(floor->id) : kNoFloorCapacity;
}

int LeaderAI::teamBridgeOccupancyOfCurrentFloor() const {
  const Floor* floor = CurrentFloor();
  const Team* own = team.Get();
  const Bridge* bridge = floor && own ? floor->GetBridgeWithTeamID(own->id) : nullptr;
  return bridge ? bridge->humanCount() : 0;
}

void LeaderAI::MakeDecision() {
  Floor* floor = CurrentFloor();
  if (!floor) return;
  Team& own = *team;
  const LevelManager* match = LevelManager::Find();
  const FloorManager* stage = match ? match->floorManager.Get() : nullptr;
  nlohmann::json plan{{"team", own.id}, {"floor", floor->id}};
  if (stage && floor->id + 1 == stage->floorCount()) {
    currentDecision = Decision::Idle;
  } else {
    const int gathered = own.GetFollowerCountInCurrentFloor();
    const int atBridge = teamBridgeOccupancyOfCurrentFloor();
    const int capacity = pusherCapacityOfCurrentFloor();
    const float draw =
        engine::Random::Shared().Range(kNeedLowFraction * static_cast<float>(capacity), kNeedHighMargin);
    currentDecision = Decide(gathered, atBridge, capacity, draw);
    plan["need"] = static_cast<float>(capacity) + draw;
    plan["gathered"] = gathered;
    plan["atBridge"] = atBridge;
    if (currentDecision == Decision::Collect) {
      const CollectibleManager* spawner = floor->collectibleManager.Get();
      targetCollectible = spawner ? spawner->GetRandomCollectible(own.id) : nullptr;
      plan["target"] = targetCollectible ? Point(targetCollectible->transform().position()) : nlohmann::json();
    } else {
      targetBridge = floor->GetBridgeWithTeamID(own.id);
      plan["target"] = targetBridge ? Point(targetBridge->transform().position()) : nlohmann::json();
    }
  }
  lastDecisionTime = engine::Time::time();
  plan["decision"] = ToString(currentDecision);
  plan["position"] = Point(transform().position());
  engine::Trace::Event("plan", std::move(plan));
}

void LeaderAI::OnFollowerJoined() {
  // Drawn at every level, so the random numbers a match uses do not depend on the rule.
  const bool replan = engine::Random::Shared().RangeExclusive(0, kFollowerReplanOdds) == 0;
  const LevelManager* match = LevelManager::Find();
  if (replan && match && match->currentLevel >= kFollowerReplanLevel) MakeDecision();
}

void LeaderAI::Awake() {
  team = GetComponentInParent<Team>();
  leader = GetComponent<Leader>();
  climber = GetComponent<Climber>();
  // The first plan comes on the next frame.
  lastDecisionTime = engine::Time::time() - decisionInterval;
}

void LeaderAI::Update() {
  if (timeSinceLastDecision() > decisionInterval) MakeDecision();
  Steer();
}

void LeaderAI::Steer() {
  const engine::Vector3 at = transform().position();
  switch (currentDecision) {
    case Decision::Idle:
      Horizontal = 0;
      return;
    case Decision::Collect:
      // Without a target (none found, or taken meanwhile) the last heading and throttle hold.
      if (const Collectible* target = targetCollectible.Get()) {
        direction = (target->transform().position() - at).normalized();
        Horizontal = kGoThrottle;
      }
      return;
    case Decision::Advance:
      if (const Bridge* bridge = targetBridge.Get()) {
        // The stage runs along +z: short of the bridge, go for it; level with it or past,
        // for its landing on the next floor.
        const engine::Vector3 bridgeAt = bridge->transform().position();
        const engine::Transform* landing = bridge->nextFloorDropArea.Get();
        const engine::Vector3 aim = at.z < bridgeAt.z || !landing ? bridgeAt : landing->position();
        direction = (aim - at).normalized();
        Horizontal = kGoThrottle;
      }
      return;
  }
}

void LeaderAI::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject.Get();
  if (!other || !other->CompareTag(kPlayerTag)) return;
  currentDecision = Decision::Collect;
  targetCollectible.Reset();
  direction.x = -direction.x;
  direction.z = -direction.z;
  lastDecisionTime = engine::Time::time() - kBumpWaitCutSeconds;
  const Team* own = team.Get();
  engine::Trace::Event("bump", {{"team", own ? own->id : -1}, {"position", Point(transform().position())}});
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::LeaderAI);
ENGINE_ENUM_NAMES(game::LeaderAI::Decision, Idle, Collect, Advance);
