#include "characters/climber.h"

#include <algorithm>
#include <cmath>

#include "characters/leader.h"
#include "characters/leader_ai.h"
#include "characters/model_controller.h"
#include "characters/team.h"
#include "collectibles/collectible_manager.h"
#include "match/game_settings.h"
#include "match/match_state.h"
#include "match/race_layers.h"
#include "match/settings.h"
#include "platform/base/math/mathf.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"
#include "stage/tower.h"

namespace game {

namespace {
constexpr float kTopClimbSpeed = 5;
constexpr float kClimbAcceleration = 7;
constexpr float kBotSteadyClimbSeconds = 3;
constexpr float kHeightLimitShoulders = 0.8f;
constexpr float kTopStepForward = 1.2f;
// The walkway's end rail stands up to 0.25 past the wall's foot: a leader lands at least a
// body's width beyond it, on the walkway.
constexpr float kTopLandingPastFoot = 0.5f;
constexpr float kBottomStepBack = 0.5f;
}  // namespace

bool Climber::canLatch() const { return engine::Time::time() - lastDeLatchTime > kRelatchDelay; }
float Climber::climbTime() const { return static_cast<float>(engine::Time::time() - lastLatchTime); }
bool Climber::CanDeactivate() const { return climbTime() > latchCooldown; }

void Climber::Start() {
  rb = GetComponent<engine::Rigidbody>();
  modelController = GetComponent<ModelController>();
  leader = GetComponent<Leader>();
  if (const Leader* running = leader.Get()) dynamicJoystick = running->dynamicJoystick;
  lastLatchTime = engine::Time::time();
  lastDeLatchTime = lastLatchTime;
  AI = GetComponent<LeaderAI>();
}

void Climber::Activate(Tower& towerToClimb) {
  tower = towerToClimb;
  state = Status::Active;
  if (Leader* running = leader.Get()) running->floor.Reset();
  lastLatchTime = engine::Time::time();
  runningLayer_ = gameObject().layer();
  if (ModelController* model = modelController.Get()) model->SetLayerTo(RaceLayers::Get().climbing);
  engine::Rigidbody* body = rb.Get();
  if (!body) return;
  // A leader that ran in past the wall's foot climbs on the near side of it.
  const engine::Vector3 foot = towerToClimb.transform().position();
  engine::Vector3 p = body->position();
  if (p.z > foot.z) p.z = foot.z - (p.z - foot.z);
  body->SetPosition(p);
  const engine::Vector3 towardsWall{foot.x - p.x, 0, foot.z - p.z};
  if (towardsWall.magnitude() > 0) body->SetRotation(engine::Quaternion::LookRotation(towardsWall.normalized()));
  const Leader* running = leader.Get();
  const Team* own = running ? running->team.Get() : nullptr;
  RaiseMatchEvent(MatchEventKind::ClimbStarted, own ? own->id : -1);
  engine::Trace::Event("climb_started", {{"team", own ? own->id : -1},
                                         {"floor", towerToClimb.bottomFloor ? towerToClimb.bottomFloor->id : -1},
                                         {"stacked", towerToClimb.humanCount()},
                                         {"capacity", towerToClimb.capacity}});
}

void Climber::Update() {
  // Letting go drops the speed to zero at once, while a change from up to down keeps it, since the
  // speed carries no sign. From rest, full speed takes 5 / 7, about 0.7 seconds.
  if (vertical == 0) {
    currentMoveSpeed = 0;
  } else {
    currentMoveSpeed = engine::Mathf::MoveTowards(currentMoveSpeed, kTopClimbSpeed, kClimbAcceleration * engine::Time::deltaTime());
  }
}

void Climber::FixedUpdate() {
  if (state != Status::Active) return;
  Tower* wall = tower.Get();
  engine::Rigidbody* body = rb.Get();
  if (!wall || !body) return;
  // Once turned back, a bot keeps descending: its velocity is no longer upwards and the first
  // three seconds are over, so the choice stays -1 until the next latch.
  if (AI) {
    // A bot climbs on for a while, then turns back down once the wall holds it still.
    vertical = climbTime() <= kBotSteadyClimbSeconds || body->velocity().y > 0 ? 1.0f : -1.0f;
  } else {
    vertical = dynamicJoystick ? dynamicJoystick->Vertical() : 0.0f;
  }
  const float height = body->position().y;
  // Without this wait, a climber that has just latched at the foot and pulls down would be set
  // down again immediately.
  if (CanDeactivate()) {
    if (height <= wall->bottomFloorY() && vertical < 0 && wall->bottomFloor) {
      ClimbIntoFloor(*wall->bottomFloor, false);
      return;
    }
    if (height >= wall->topFloorY() && vertical > 0 && wall->topFloor) {
      ClimbIntoFloor(*wall->topFloor, true);
      return;
    }
  }
  // The climber's height is capped a little below the next free stacking place. If that place were
  // at 6 and the shoulder height 1.5, the cap would be 6 - 0.8 * 1.5 = 4.8.
  const float limit = wall->nextStackPosition.y - kHeightLimitShoulders * Settings::s->runnerStackShoulderHeight;
  // A full wall lifts the cap so the climber can go on to the top floor. Moving down is not held
  // back either.
  if (wall->humanCount() != wall->capacity && vertical > 0 && height >= limit) {
    currentMoveSpeed = 0;
    body->SetVelocity(engine::Vector3::zero());
    return;
  }
  body->SetVelocity(transform().up() * currentMoveSpeed * (vertical > 0 ? 1.0f : -1.0f));
}

void Climber::ClimbIntoFloor(Floor& floor, bool isTop) {
  Deactivate(floor, isTop);
  if (Leader* running = leader.Get()) running->Activate();
  if (ModelController* model = modelController.Get()) model->SetState(ModelController::State::Moving);
}

void Climber::Deactivate(Floor& floor, bool isTop) {
  const Tower* leftWall = tower.Get();
  const int fromFloor = leftWall && leftWall->bottomFloor ? leftWall->bottomFloor->id : -1;
  tower.Reset();
  state = Status::Inactive;
  Leader* running = leader.Get();
  if (running) running->floor = &floor;
  engine::Rigidbody* body = rb.Get();
  const float surface = floor.surfaceY();
  lastDeLatchTime = engine::Time::time();
  if (body) {
    body->SetUseGravity(true);
    const engine::Vector3 p = body->position();
    if (isTop) {
      // A leader pushed back off the wall's face while it climbed would top out in the air
      // in front of that rail, held there, and fall once it turned away.
      const float past = leftWall ? leftWall->transform().position().z + kTopLandingPastFoot : p.z;
      transform().SetPosition({p.x, surface, std::max(p.z + kTopStepForward, past)});
    } else {
      body->SetPosition({p.x, surface, p.z - kBottomStepBack});
    }
    body->SetVelocity(engine::Vector3::zero());
    // Back to running: upright, but free to walk up the next floor's ramp.
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
  }
  // The layer it ran on: a running leader must meet the ground it walks on.
  if (ModelController* model = modelController.Get()) model->SetLayerTo(runningLayer_);
  Team* own = running ? running->team.Get() : nullptr;
  const int teamId = own ? own->id : -1;
  engine::Trace::Event("climb_ended",
                       {{"team", teamId}, {"how", isTop ? "top" : "bottom"}, {"from", fromFloor}, {"floor", floor.id}});
  RaiseMatchEvent(isTop ? MatchEventKind::ClimbTopReached : MatchEventKind::ClimbBackAtFoot, teamId);
  if (isTop) engine::Trace::Event("leader_floor", {{"team", teamId}, {"floor", floor.id}, {"route", "tower"}});
  MatchState& match = MatchState::Instance();
  const FloorManager* stage = match.floorManager.Get();
  if (stage && stage->IsFinal(floor)) {
    if (!match.ReachFinalFloor(teamId)) return;
  } else if (isTop) {
    // Up the wall is a way onto a new floor as good as over the bridge: without its blockers
    // the team's bridge there would open on the first pusher while showing its full need.
    floor.OpenToTeam(teamId);
  } else if (CollectibleManager* collectibles = floor.collectibleManager.Get()) {
    collectibles->InitializeForTeam(teamId);
  }
  if (own) own->ActivateFollowersOnTheSameFloor();
}


}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Climber);
ENGINE_ENUM_NAMES(game::Climber::Status, Active, Inactive);
