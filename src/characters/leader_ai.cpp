#include "characters/leader_ai.h"

#include <limits>

#include "characters/team.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"

namespace game {

namespace {
constexpr const char* kPlayerTag = "Player";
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

int LeaderAI::pusherCapacityOfCurrentFloor() const { return std::numeric_limits<int>::max(); }

int LeaderAI::teamBridgeOccupancyOfCurrentFloor() const { return 0; }

void LeaderAI::MakeDecision() {}

void LeaderAI::OnFollowerJoined() {}

void LeaderAI::Awake() {
  team = GetComponentInParent<Team>();
  // The first plan comes on the next frame.
  lastDecisionTime = engine::Time::time() - decisionInterval;
}

void LeaderAI::Update() {
  if (timeSinceLastDecision() > decisionInterval) MakeDecision();
  Steer();
}

void LeaderAI::Steer() {
  if (currentDecision == Decision::Idle) Horizontal = 0;
}

void LeaderAI::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject.Get();
  if (!other || !other->CompareTag(kPlayerTag)) return;
  currentDecision = Decision::Collect;
  targetCollectible.Reset();
  direction.x = -direction.x;
  direction.z = -direction.z;
  lastDecisionTime = engine::Time::time() - kBumpWaitCutSeconds;
}

void LeaderAI::Describe(engine::Fields<LeaderAI>& f) {
  f.Add("decisionInterval", &LeaderAI::decisionInterval).Add("Vertical", &LeaderAI::Vertical);
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::LeaderAI);
ENGINE_ENUM(game::LeaderAI::Decision, {{"Idle", game::LeaderAI::Decision::Idle},
                                       {"Collect", game::LeaderAI::Decision::Collect},
                                       {"Advance", game::LeaderAI::Decision::Advance}});
