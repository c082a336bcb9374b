/*
 * Runs a team's leader in two beats: the fixed step reads the steering, turns the body and sets
 * its velocity, while the frame update ramps currentMoveSpeed towards a cap set by the follower
 * count. The steering values stored by the fixed step tell the frame update whether to speed up or
 * brake. Climbing and the end of the match both set the state to Inactive, which stops the
 * steering in both beats. Awake has to run first, as it fills the handles and the base speed
 * behind the cap.
 */
#include "characters/leader.h"

#include <algorithm>
#include <cmath>

#include "characters/climber.h"
#include "characters/leader_ai.h"
#include "characters/model_controller.h"
#include "characters/team.h"
#include "match/input_manager.h"
#include "match/match_state.h"
#include "match/race_layers.h"
#include "platform/base/math/mathf.h"
#include "platform/base/time.h"
#include "platform/base/trace.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/transform.h"
#include "platform/tween/tweens.h"
#include "platform/ui/dynamic_joystick.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"
#include "stage/tower.h"

namespace game {

namespace {
// How often an active leader's place and speed go to the trace.
constexpr double kTraceInterval = 0.5;
}  // namespace

void Leader::Awake() {
  rb = GetComponent<engine::Rigidbody>();
  climber = GetComponent<Climber>();
  modelController = GetComponent<ModelController>();
  team = GetComponentInParent<Team>();
  if (const InputManager* source = input.Get()) dynamicJoystick = source->dynamicJoystick;
  MatchState& match = MatchState::Instance();
  // Without a stage or floors the handle stays empty, and ReachWallFoot then turns down every
  // wall.
  if (FloorManager* stage = match.floorManager.Get(); stage && !stage->floors.empty()) floor = stage->floors[0];
  AI = GetComponent<LeaderAI>();
  match.GameWonEvent().Subscribe(*this, [this] { EndOfMatchMove(); });
  match.GameLostEvent().Subscribe(*this, [this] { EndOfMatchMove(); });
  // Update overwrites maximumMovementSpeed while steering, so the cap is worked out from this
  // copy; otherwise the loss per follower would compound frame by frame.
  initialMaximumMovementSpeed = maximumMovementSpeed;
}

bool Leader::Steering() const {
  // Every human of a crowd carries a leader that never steers: it asks nothing more.
  if (state != Status::Active) return false;
  const MatchState* match = MatchState::Find();
  return match && match->state == MatchState::LevelState::Playing;
}

float Leader::TopSpeedFor(int followerCount) const {
  // With a base of 8, 4 followers give 8 - 1 = 7; 21 would give 2.75, which the clamp lifts to
  // 0.35 * 8 = 2.8.
  const float target = initialMaximumMovementSpeed - kSpeedLostPerFollower * static_cast<float>(followerCount);
  return std::clamp(target, kSlowestShareOfTopSpeed * initialMaximumMovementSpeed, initialMaximumMovementSpeed);
}

void Leader::ReadInput(engine::Vector3& heading) {
  if (LeaderAI* brain = AI.Get()) {
    // For a bot these two only say whether to go; the heading comes from the brain's direction,
    // flattened so that the body does not tilt.
    horizontal = brain->Horizontal;
    vertical = brain->Vertical;
    heading = {brain->direction.x, 0, brain->direction.z};
    return;
  }
  const engine::DynamicJoystick* stick = dynamicJoystick.Get();
  horizontal = stick ? stick->Horizontal() : 0;
  vertical = stick ? stick->Vertical() : 0;
  direction = engine::Vector3::right();
  heading = {horizontal, 0, vertical};
}

void Leader::FixedUpdate() {
  if (!Steering()) return;
  engine::Rigidbody* body = rb.Get();
  if (!body) return;
  engine::Vector3 heading;
  ReadInput(heading);
  // Without input the last facing stays, so the leader brakes along it; a zero heading has no
  // direction to look in.
  if ((horizontal != 0 || vertical != 0) && heading.magnitude() > 0) {
    const engine::Quaternion facing = engine::Quaternion::LookRotation(heading, engine::Vector3::up());
    body->SetRotation(
        engine::Quaternion::Slerp(body->rotation(), facing, rotationSpeed * engine::Time::fixedDeltaTime()));
  }
  // The vertical part is replaced too: a leader never follows a slope downwards.
  body->SetVelocity(body->rotation() * engine::Vector3::forward() * currentMoveSpeed);
}

void Leader::Update() {
  if (Steering()) {
    const Team* own = team.Get();
    maximumMovementSpeed = TopSpeedFor(own ? own->noOfFollowers() : 0);
    const float dt = engine::Time::deltaTime();
    // With the default rates a leader needs 8 / 20 = 0.4 s to reach 8 and about 0.27 s to stop.
    // When new followers push the cap below the current speed, the second branch slows it down at
    // moveAcceleration.
    if (horizontal == 0 && vertical == 0)
      currentMoveSpeed = engine::Mathf::MoveTowards(currentMoveSpeed, 0, stopAcceleration * dt);
    else
      currentMoveSpeed = engine::Mathf::MoveTowards(currentMoveSpeed, maximumMovementSpeed, moveAcceleration * dt);
    if (engine::Time::time() - lastTraceTime_ >= kTraceInterval) {
      lastTraceTime_ = engine::Time::time();
      const engine::Vector3 at = transform().position();
      engine::Trace::Event("leader", {{"team", own ? own->id : -1},
                                      {"position", at},
                                      {"speed", currentMoveSpeed},
                                      {"topSpeed", maximumMovementSpeed},
                                      {"followers", own ? own->noOfFollowers() : 0},
                                      {"floor", floor ? floor->id : -1}});
    }
  }
  // Not tied to Steering, so inactive leaders are held still too, on every frame after the match
  // is over.
  const MatchState* match = MatchState::Find();
  if (match && match->isGameOver()) {
    if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(engine::Vector3::zero());
    if (Team* own = team.Get(); own && own->noOfFollowers() > 0) own->DestroyAllFollowers();
  }
}

void Leader::CrossFloorEdge(Floor& onto) {
  if (state == Status::Active) ChangeFloor(onto);
}

void Leader::ReachWallFoot(Tower& wall) {
  const Team* own = team.Get();
  if (state == Status::Active && own && wall.teamID == own->id && floor && wall.bottomFloor == floor)
    StartClimbing(wall);
}

void Leader::StartClimbing(Tower& tower) {
  Climber* climbing = climber.Get();
  // Refused before anything changes, so a leader that cannot latch simply keeps running.
  if (!climbing || !climbing->canLatch()) return;
  // From here FixedUpdate returns early and no longer overwrites the body's velocity during the
  // climb.
  state = Status::Inactive;
  climbing->Activate(tower);
  if (engine::Rigidbody* body = rb.Get()) {
    body->SetVelocity(engine::Vector3::zero());
    body->SetUseGravity(false);
    body->SetConstraints(body->constraints() | engine::RigidbodyConstraints::FreezeRotation);
  }
  if (ModelController* model = modelController.Get()) model->SetState(ModelController::State::Climbing);
}

void Leader::ChangeFloor(Floor& newFloor) {
  if (floor.Get() == &newFloor) return;
  // Set before MakeDecision below, because the brain looks up its current floor through the team's
  // leader.
  floor = &newFloor;
  Team* own = team.Get();
  const int teamId = own ? own->id : 0;
  // Counted now for the trace, as the followers are destroyed at the end.
  const int lost = own ? own->noOfFollowers() : 0;
  engine::Trace::Event("floor_changed", {{"team", teamId}, {"floor", newFloor.id}, {"followersLost", lost}});
  RaiseMatchEvent(MatchEventKind::FloorReached, teamId);
  MatchState& match = MatchState::Instance();
  const FloorManager* stage = match.floorManager.Get();
  if (stage && stage->IsFinal(newFloor)) {
    // On false the team keeps its followers and a bot gets no new plan, though the floor has
    // already changed.
    if (!match.ReachFinalFloor(teamId)) return;
  } else {
    newFloor.OpenToTeam(teamId);
  }
  if (LeaderAI* brain = AI.Get()) brain->MakeDecision();
  if (own) own->DestroyAllFollowers();
}

void Leader::OnCollisionEnter(const engine::Collision& collision) {
  const Team* own = team.Get();
  if (!own || own->id != 0) return;
  engine::GameObject* other = collision.gameObject.Get();
  if (!other || other->layer() != RaceLayers::Get().human) return;
  if (!other->GetComponent<engine::Rigidbody>()) return;
  // Only the speed is reset: a bumped leader that is still steering ramps up again from zero in
  // its own Update.
  if (Leader* bumped = other->GetComponent<Leader>()) bumped->currentMoveSpeed = 0;
}

void Leader::EndOfMatchMove() {
  const Team* own = team.Get();
  // Besides humans that never led, this stops a second run, since the first one ends by setting
  // Inactive.
  if (!own || state == Status::Inactive) return;
  const MatchState* match = MatchState::Find();
  const int winner = match ? match->wonTeamID : 0;
  const Floor* final = match ? match->finalFloor.Get() : nullptr;
  const int podiumCount = final ? static_cast<int>(final->podiumPositions.size()) : 0;
  if (own->id == winner) {
    const engine::Transform* first = podiumCount > 0 ? final->podiumPositions[0].Get() : nullptr;
    if (first) {
      WalkOntoPodium(first->position(), kWinnerPodiumSeconds);
    } else if (const Floor* current = floor.Get()) {
      engine::Tweens::Move(transform(),
                           current->transform().position() + engine::Vector3::forward() * kNoPodiumWalkDistance,
                           kNoPodiumWalkSeconds);
    }
  } else if (winner == 0 && own->id != 0 && own->id < podiumCount) {
    // Place 0 is the winner's, so when team 0 wins, team 2 takes podiumPositions[2]; when another
    // team wins, the losers get no walk.
    if (const engine::Transform* place = final->podiumPositions[own->id].Get())
      WalkOntoPodium(place->position(), kRunnerUpPodiumSeconds);
  }
  if (engine::Rigidbody* body = rb.Get()) body->SetVelocity(engine::Vector3::zero());
  state = Status::Inactive;
  engine::Trace::Event("leader_end_move", {{"team", own->id}, {"won", own->id == winner}});
}

void Leader::WalkOntoPodium(const engine::Vector3& podium, float seconds) {
  const engine::Vector3 approach = podium + engine::Vector3::back() * kPodiumApproachDistance;
  // For a podium at (0, 5, 20) and a leader at height 3 the path runs level to (0, 3, 18.5), rises
  // to (0, 5, 18.5), then goes forward onto the podium.
  const engine::Vector3 level{approach.x, transform().position().y, approach.z};
  engine::Tweens::Path(transform(), {level, approach, podium}, seconds).OnComplete([this] { FaceBack(); });
}

// Runs once the podium path completes; the walk without a podium does not end in this turn.
void Leader::FaceBack() { transform().SetRotation(engine::Quaternion::LookRotation(engine::Vector3::back())); }
}  // namespace game

ENGINE_REGISTER_COMPONENT(game::Leader);
ENGINE_ENUM_NAMES(game::Leader::Status, Active, Inactive);
