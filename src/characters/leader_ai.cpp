#include "characters/leader_ai.h"


#include "characters/leader.h"
#include "characters/team.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_manager.h"
#include "match/match_state.h"
#include "platform/base/math/random.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "stage/bridge.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"
#include "stage/tower.h"

namespace game {

namespace {
constexpr const char* kPlayerTag = "Player";

engine::Json Point(const engine::Vector3& at) { return {at.x, at.y, at.z}; }

// Distance over the ground: a free human stands on its floor, the leader a little above.
float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
  return engine::Vector3::Distance({a.x, 0, a.z}, {b.x, 0, b.z});
}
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

LeaderAI::Decision LeaderAI::currentDecision() const {
  switch (state_) {
    case State::Idle:
      return Decision::Idle;
    case State::Advance:
      return Decision::Advance;
    case State::Collect:
    case State::Roam:
    case State::RunOff:
      return Decision::Collect;
  }
  return Decision::Idle;
}

void LeaderAI::SetState(State next) {
  state_ = next;
  switch (next) {
    case State::Roam: {
      const Floor* floor = CurrentFloor();
      roamPoint_ = floor ? RandomSpawnPoint(*floor) : std::nullopt;
      break;
    }
    case State::Advance: {
      const Floor* floor = CurrentFloor();
      const Team* own = team.Get();
      targetBridge = floor && own ? floor->GetBridgeWithTeamID(own->id) : nullptr;
      break;
    }
    case State::RunOff:
      targetCollectible.Reset();
      aim_.reset();
      direction.x = -direction.x;
      direction.z = -direction.z;
      break;
    case State::Idle:
    case State::Collect:
      break;
  }
}

double LeaderAI::timeSinceLastDecision() const { return engine::Time::time() - lastDecisionTime; }

Floor* LeaderAI::CurrentFloor() const {
  const Team* own = team.Get();
  const Leader* head = own ? own->leader.Get() : nullptr;
  return head ? head->floor.Get() : nullptr;
}

int LeaderAI::pusherCapacityOfCurrentFloor() const {
  const Floor* floor = CurrentFloor();
  const Team* own = team.Get();
  const Bridge* bridge = floor && own ? floor->GetBridgeWithTeamID(own->id) : nullptr;
  return bridge ? bridge->capacity : kNoBridgeCapacity;
}

int LeaderAI::teamBridgeOccupancyOfCurrentFloor() const {
  const Floor* floor = CurrentFloor();
  const Team* own = team.Get();
  const Bridge* bridge = floor && own ? floor->GetBridgeWithTeamID(own->id) : nullptr;
  return bridge ? bridge->humanCount() : 0;
}

void LeaderAI::MakeDecision(const char* reason) {
  Floor* floor = CurrentFloor();
  if (!floor) return;
  Team& own = *team;
  const MatchState* match = MatchState::Find();
  const FloorManager* stage = match ? match->floorManager.Get() : nullptr;
  engine::Json plan{{"team", own.id}, {"floor", floor->id}, {"reason", reason}};
  if (stage && stage->IsFinal(*floor)) {
    SetState(State::Idle);
  } else {
    const int gathered = own.GetFollowerCountInCurrentFloor();
    const int atBridge = teamBridgeOccupancyOfCurrentFloor();
    const int capacity = pusherCapacityOfCurrentFloor();
    const float draw =
        engine::Random::Shared().Range(kNeedLowFraction * static_cast<float>(capacity), kNeedHighMargin);
    Decision decision = Decide(gathered, atBridge, capacity, draw);
    plan["need"] = static_cast<float>(capacity) + draw;
    plan["gathered"] = gathered;
    plan["atBridge"] = atBridge;
    const Bridge* bridge = floor->GetBridgeWithTeamID(own.id);
    if (decision == Decision::Advance && bridge && IsShortHanded(*bridge, gathered)) {
      // Waiting at a bridge that what the team has cannot open is waiting for ever.
      decision = Decision::Collect;
      plan["shortHanded"] = true;
    }
    if (decision == Decision::Collect) {
      const CollectibleManager* spawner = floor->collectibleManager.Get();
      targetCollectible = spawner ? spawner->GetRandomCollectible(own.id, unreachable_.Get()) : nullptr;
      SetState(targetCollectible ? State::Collect : State::Roam);
      plan["target"] = targetCollectible ? Point(targetCollectible->transform().position()) : engine::Json();
    } else {
      SetState(State::Advance);
      plan["target"] = targetBridge ? Point(targetBridge->transform().position()) : engine::Json();
    }
  }
  unreachable_.Reset();
  lastDecisionTime = engine::Time::time();
  plan["decision"] = ToString(currentDecision());
  plan["position"] = Point(transform().position());
  engine::Trace::Event("plan", std::move(plan));
}

bool LeaderAI::IsShortHanded(const Bridge& bridge, int gathered) const {
  const int have = gathered + bridge.humanCount();
  if (have >= bridge.pushersToOpen()) return false;
  // With humans still on the way to the intake the bridge is worth going for, unless the
  // leader already stands at it and they do not get in.
  return gathered == 0 || FlatDistance(transform().position(), bridge.transform().position()) < kAtBridgeDistance;
}

void LeaderAI::OnFollowerJoined() {
  // Drawn at every level, so the random numbers a match uses do not depend on the rule.
  const bool replan = engine::Random::Shared().RangeExclusive(0, kFollowerReplanOdds) == 0;
  const MatchState* match = MatchState::Find();
  if (replan && match && match->currentLevel >= kFollowerReplanLevel) MakeDecision();
}

void LeaderAI::Awake() {
  team = GetComponentInParent<Team>();
  leader = GetComponent<Leader>();
  // The first plan comes on the next frame.
  lastDecisionTime = engine::Time::time() - decisionInterval;
}

void LeaderAI::Update() {
  if (timeSinceLastDecision() > decisionInterval)
    MakeDecision("timer");
  else
    ReplanWhenStalled();
  Steer();
}

void LeaderAI::ReplanWhenStalled() {
  if (state_ == State::Collect && !targetCollectible) {
    MakeDecision("target_lost");
    return;
  }
  if (state_ == State::Roam) {
    const Floor* floor = CurrentFloor();
    const CollectibleManager* spawner = floor ? floor->collectibleManager.Get() : nullptr;
    const Team* own = team.Get();
    if (spawner && own && spawner->HasCollectibleFor(own->id)) {
      MakeDecision("free_human");
      return;
    }
  }
  // Only time spent running counts: the countdown and a climb are not a lack of progress.
  const Leader* running = leader.Get();
  const bool steering = aim_ && running && running->Steering();
  // Pushers reaching the bridge it waits at are progress too.
  const Bridge* bridge = targetBridge.Get();
  const int pushers = state_ == State::Advance && bridge ? bridge->humanCount() : 0;
  if (!navigator_.Stuck(steering, transform().position(), engine::Time::time(), pushers)) return;
  const engine::Vector3 aim = *aim_;
  unreachable_ = targetCollectible;
  // Still at full throttle: it was heading somewhere.
  SetState(State::RunOff);
  // The next plan comes once the leader has backed off for a while.
  lastDecisionTime = engine::Time::time() - decisionInterval + StageNavigator::kTurnAboutSeconds;
  const Team* own = team.Get();
  engine::Trace::Event("plan", {{"team", own ? own->id : -1},
                                {"reason", "no_progress"},
                                {"decision", ToString(currentDecision())},
                                {"position", Point(transform().position())},
                                {"aim", Point(aim)}});
}

void LeaderAI::HeadFor(const engine::Vector3& aim) {
  const engine::Vector3 at = transform().position();
  aim_ = aim;
  direction = (aim - at).normalized();
  Horizontal = kGoThrottle;
}

void LeaderAI::Steer() {
  const engine::Vector3 at = transform().position();
  switch (state_) {
    case State::Idle:
      Stand();
      return;
    case State::Collect:
      if (const Collectible* target = targetCollectible.Get())
        HeadOverTheFloor(target->transform().position());
      else
        Stand();
      return;
    case State::Roam: {
      if (!roamPoint_) {
        Stand();
        return;
      }
      engine::Vector3 point = *roamPoint_;
      if (FlatDistance(at, point) < kSpawnPointReached)
        if (const Floor* floor = CurrentFloor()) {
          roamPoint_ = RandomSpawnPoint(*floor);
          if (roamPoint_) point = *roamPoint_;
        }
      HeadOverTheFloor(point);
      return;
    }
    case State::RunOff:
      return;
    case State::Advance:
      if (const Bridge* bridge = targetBridge.Get()) {
        // The stage runs along +z: short of the bridge, go for it; level with it or past,
        // for its landing on the next floor.
        const engine::Vector3 bridgeAt = bridge->transform().position();
        const engine::Transform* landing = bridge->nextFloorDropArea.Get();
        const float aside = SideAwayFromOwnTower(*bridge) * kClearOfTowerShift;
        const engine::Vector3 lane = bridgeAt + engine::Vector3{aside, 0, 0};
        if (at.z >= bridgeAt.z && landing) {
          HeadFor(landing->position());
        } else {
          // From the side the line to the bridge runs along the push object, which can
          // stand out of the deck, and the followers miss the intake. The approach point
          // lies in front of the towers' areas: going back to the front line first, the
          // crowd trailing the leader never crosses its tower's area (which would take it).
          HeadOverTheFloor(navigator_.IntoLane(at, lane, bridge->approachPoint().z).point);
        }
      }
      return;
  }
}

float LeaderAI::SideAwayFromOwnTower(const Bridge& bridge) const {
  const Floor* floor = CurrentFloor();
  const Team* own = team.Get();
  const Tower* tower = floor && own ? floor->GetTowerWithTeamID(own->id) : nullptr;
  if (!tower) return 0;
  return tower->transform().position().x < bridge.transform().position().x ? 1.0f : -1.0f;
}

void LeaderAI::HeadOverTheFloor(const engine::Vector3& aim) {
  const engine::Vector3 at = transform().position();
  const Floor* floor = CurrentFloor();
  if (!floor) {
    HeadFor(aim);
    return;
  }
  const Team* own = team.Get();
  const Bridge* bridge = own ? floor->GetBridgeWithTeamID(own->id) : nullptr;
  std::optional<engine::Vector3> first = StageNavigator::OutOfEntrance(*floor, at);
  if (!first && bridge) first = StageNavigator::OutOfLane(*bridge, at, aim);
  HeadFor(first.value_or(aim));
}

void LeaderAI::Stand() {
  Horizontal = 0;
  aim_.reset();
}

std::optional<engine::Vector3> LeaderAI::RandomSpawnPoint(const Floor& floor) {
  const CollectibleManager* spawner = floor.collectibleManager.Get();
  const engine::Transform* points = spawner ? spawner->spawnPositionsHolder.Get() : nullptr;
  if (!points || points->childCount() == 0) return std::nullopt;
  return points->GetChild(engine::Random::Shared().RangeExclusive(0, points->childCount())).position();
}

void LeaderAI::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject.Get();
  if (!other || !other->CompareTag(kPlayerTag)) return;
  // Humans touch through more than one capsule: the contacts that begin in one step are
  // one bump, or an even number of them would turn the bot about and back again.
  const double step = engine::Time::fixedTime();
  if (lastBumpStep_ == step) return;
  lastBumpStep_ = step;
  SetState(State::RunOff);
  lastDecisionTime = engine::Time::time() - kBumpWaitCutSeconds;
  const Team* own = team.Get();
  engine::Trace::Event("bump", {{"team", own ? own->id : -1}, {"position", Point(transform().position())}});
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::LeaderAI);
ENGINE_ENUM_NAMES(game::LeaderAI::Decision, Idle, Collect, Advance);
