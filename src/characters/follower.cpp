#include "characters/follower.h"

#include "characters/leader.h"
#include "characters/model_controller.h"
#include "characters/team.h"
#include "match/race_layers.h"
#include "platform/base/math/mathf.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweens.h"
#include "stage/bridge.h"
#include "stage/floor.h"
#include "stage/tower.h"

namespace game {

namespace {
// Physics may neither topple a follower nor change its height; FixedUpdate turns it explicitly
// instead.
constexpr engine::RigidbodyConstraints kFollowing =
    engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionY;
}  // namespace

Leader* Follower::leader() const {
  const Team* own = team.Get();
  return own ? own->leader.Get() : nullptr;
}

// The team is looked up among the parents, so a human has to sit under its team by now to have a
// leader.
void Follower::Awake() {
  team = GetComponentInParent<Team>();
  rb = GetComponent<engine::Rigidbody>();
  modelController = GetComponent<ModelController>();
  if (const Leader* head = leader()) floor = head->floor;
}

void Follower::Activate() { SetPhase(Phase::Following); }

void Follower::MoveToFloor(Floor& onto) {
  floor = &onto;
  SetPhase(Phase::Stranded);
}

// Not traced as such: each phase's moves are traced where they happen, as they always were.
void Follower::SetPhase(Phase next) {
  const Phase was = phase_;
  phase_ = next;
  switch (next) {
    case Phase::Idle:
      break;
    case Phase::Following:
      if (engine::Rigidbody* body = rb.Get()) body->SetConstraints(kFollowing);
      if (ModelController* model = modelController.Get())
        model->SetLayerTo(RaceLayers::Get().onFloor);
      else
        gameObject().SetLayer(RaceLayers::Get().onFloor);
      LeaveOwnLeaderUntouched();
      break;
    case Phase::ToTower: {
      LeaveTheList();
      LeaveTheCrowd();
      TurnToTower();
      const Tower* target = tower.Get();
      const Floor* at = target ? target->GetComponentInParent<Floor>() : nullptr;
      engine::Trace::Event("follower_to_tower", {{"team", team ? team->id : -1},
                                                 {"floor", at ? at->id : -1},
                                                 {"fromCrowd", was == Phase::Following}});
      break;
    }
    case Phase::Stacking:
      Stop();
      FreezeAll();
      floor.Reset();
      break;
    case Phase::Pushing:
      Stop();
      FreezeAll();
      LeaveTheList();
      LeaveTheCrowd();
      floor.Reset();
      engine::Trace::Event("follower_to_bridge", {{"team", team ? team->id : -1}});
      break;
    case Phase::Stranded:
      LeaveTheList();
      Stop();
      tower.Reset();
      // It left its crowd for the wall; thrown over it, it rejoins the crowd on the floor
      // above, where its leader's climb wakes it. Unlisted, it would stand there for the
      // rest of the match.
      if (Team* own = team.Get()) own->WaitOnFloor(*this);
      break;
  }
}

void Follower::LeaveOwnLeaderUntouched() {
  // A crowd closes in on its leader from every side: it must never hold its own leader back.
  const Leader* head = leader();
  // On the leader's own object there is no second body to pass through.
  if (!head || &head->gameObject() == &gameObject()) return;
  for (engine::Collider* mine : gameObject().GetComponentsInChildren<engine::Collider>(true))
    for (engine::Collider* theirs : head->gameObject().GetComponentsInChildren<engine::Collider>(true))
      if (!mine->isTrigger() && !theirs->isTrigger()) engine::Physics::IgnoreCollision(*mine, *theirs);
}

void Follower::LeaveTheList() {
  if (Team* own = team.Get()) own->RemoveFollower(*this);
}

engine::Vector3 Follower::AimedVelocity(const engine::Vector3& offset) const {
  // The aimed speed grows with distance: at 3 units and a followSpeed of 2 it is 6 units per
  // second, and at 2 units or less it is zero.
  return offset.magnitude() > kSettleDistance ? offset * followSpeed : engine::Vector3::zero();
}

void Follower::FixedUpdate() {
  if (phase_ != Phase::Following) return;
  engine::Rigidbody* body = rb.Get();
  const Leader* head = leader();
  if (!body || !head) return;
  const float step = engine::Time::fixedDeltaTime();
  targetVelocity = AimedVelocity(head->transform().position() - body->position());
  body->SetVelocity(
      engine::Vector3::Lerp(body->velocity(), targetVelocity, engine::Mathf::Clamp01(step * followAcceleration)));
  body->SetRotation(engine::Quaternion::Slerp(body->rotation(), head->transform().rotation(),
                                              engine::Mathf::Clamp01(step * rotationFollowSpeed)));
  if (engine::CapsuleCollider* capsule = capsuleCollider.Get()) {
    const Team* own = team.Get();
    const int crowdLayer = RaceLayers::Get().Follower(own ? own->id : 0);
    if (crowdLayer >= 0) capsule->gameObject().SetLayer(crowdLayer);
  }
}

void Follower::Stop() {
  if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(engine::Vector3::zero());
}

void Follower::FreezeAll() {
  if (engine::Rigidbody* body = rb.Get()) body->SetConstraints(engine::RigidbodyConstraints::FreezeAll);
}

bool Follower::Takeable() const {
  const Leader* head = leader();
  if (!team || (head && &head->gameObject() == &gameObject())) return false;
  // A human in the wall jumps up its column through the wall's own volumes: met again, it
  // would fill a second place in the wall or be thrown over it while still standing in it.
  return phase_ != Phase::Stacking;
}

void Follower::EnterTowerArea(Tower& area) {
  // In any phase, so one already on its way is taken again.
  if (!Takeable() || area.teamID != team->id) return;
  tower = &area;
  SetPhase(Phase::ToTower);
}

Tower* Follower::ReachWallFoot() {
  Tower* target = tower.Get();
  if (!Takeable() || !target || phase_ != Phase::ToTower) return nullptr;
  // The wall stacks it, or, full, throws it over onto the floor above (Stranded).
  SetPhase(Phase::Stacking);
  return target;
}

bool Follower::EnterBridgeIntake(Bridge& bridge) {
  if (!Takeable() || bridge.teamID != team->id || phase_ != Phase::Following) return false;
  SetPhase(Phase::Pushing);
  return true;
}

HumanBody* Follower::body() const { return modelController.Get(); }

engine::CapsuleCollider* Follower::crowdCapsule() const { return capsuleCollider.Get(); }

void Follower::LeaveTheCrowd() {
  if (ModelController* model = modelController.Get())
    model->SetLayerTo(RaceLayers::Get().onPlatform);
  else
    gameObject().SetLayer(RaceLayers::Get().onPlatform);
  // Its crowd capsule too: left on its team's crowd layer, the rows of pushers standing out
  // of a long bridge and the humans walking to a tower walled other leaders off.
  if (engine::CapsuleCollider* crowd = capsuleCollider.Get()) crowd->gameObject().SetLayer(RaceLayers::Get().onPlatform);
}

void Follower::TurnToTower() {
  const Tower* target = tower.Get();
  if (!target) return;
  engine::Tweens::Rotate(transform(), target->transform().rotation(), kTurnToTowerSeconds);
  if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(target->transform().position() - body->position());
}

}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Follower);
