/*
 * Drives one human's animation, pickups and removal. Start finds the team, rigidbody and leader
 * role that the other methods read, so until then the human counts as teamless. Each frame Update
 * turns the body's speed into Idle or Moving, while the other states come in through SetState from
 * outside. Touching a free human destroys it and starts the team's spawning routine on this human.
 * Crush and DestroyModel both end in ShrinkAway, which switches the colliders off, shrinks the
 * human and destroys its object.
 */
#include "characters/model_controller.h"

#include "characters/climber.h"
#include "characters/leader.h"
#include "characters/team.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_manager.h"
#include "match/match_events.h"
#include "match/match_state.h"
#include "match/settings.h"
#include "platform/animation/animator.h"
#include "platform/base/math/random.h"
#include "platform/base/trace.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/scene/transform.h"
#include "platform/scene/world.h"
#include "platform/tween/tweens.h"
#include "stage/bridge.h"

namespace game {

namespace {
constexpr const char* kCollectibleTag = "Collectible";
constexpr const char* kPushObjectTag = "PushObject";
constexpr float kFullTurnDegrees = 360;
// The human model's animator parameters, interned once: a crowd's humans change state
// many times a frame.
const engine::InternedName kIsRunning = engine::InternedName::Of("isRunning");
const engine::InternedName kIsPushing = engine::InternedName::Of("isPushing");
const engine::InternedName kStartClimb = engine::InternedName::Of("startClimb");
const engine::InternedName kStopClimb = engine::InternedName::Of("stopClimb");
const engine::InternedName kRoll = engine::InternedName::Of("roll");
const engine::InternedName kDance = engine::InternedName::Of("dance");
const engine::InternedName kAngry = engine::InternedName::Of("angry");
}  // namespace

void ModelController::Start() {
  team = GetComponentInParent<Team>();
  rb = GetComponent<engine::Rigidbody>();
  leader = GetComponent<Leader>();
  const Leader* role = leader.Get();
  const Team* own = team.Get();
  // Leaders wear their team's leader colour, which the team gives them.
  if (own && (!role || role->state == Leader::Status::Inactive) && Settings::s && !Settings::s->teamColors.empty()) {
    if (engine::SkinnedMeshRenderer* body = skinnedMeshRenderer.Get()) {
      const int n = static_cast<int>(Settings::s->teamColors.size());
      // The double modulo keeps the index in range for a negative id too: with 4 colours, id 5
      // gives 1 and id -1 gives 3.
      body->material().SetColor(engine::MaterialProperty::kColor, Settings::s->teamColors[((own->id % n) + n) % n]);
    }
  }
  MatchState& match = MatchState::Instance();
  // Both outcomes share one handler, which tells winner from loser by wonTeamID.
  match.GameWonEvent().Subscribe(*this, [this] { ReactToEndOfMatch(); });
  match.GameLostEvent().Subscribe(*this, [this] { ReactToEndOfMatch(); });
}

// Gives -1 while the human has no team.
int ModelController::teamId() const {
  const Team* own = team.Get();
  return own ? own->id : -1;
}

// A climbing leader counts through its Climber's status, so the answer holds even when its Leader
// role is not Active. It needs the role found in Start and is false before that.
bool ModelController::IsPlayerLeader() const {
  const Team* own = team.Get();
  const Leader* role = leader.Get();
  if (!own || own->id != 0 || !role) return false;
  const Climber* climbing = role->climber.Get();
  if (!climbing) return false;
  return role->state == Leader::Status::Active || climbing->state == Climber::Status::Active;
}

// Asking for the current state again does nothing, so triggers and match events go out once per
// change. The field is written last because the switch still needs the state being left.
void ModelController::SetState(State newState) {
  if (newState == state) return;
  engine::Animator* animation = animator.Get();
  // Only the player's leader is heard running.
  const bool heard = IsPlayerLeader();
  switch (newState) {
    case State::Idle:
      if (animation) {
        animation->SetBool(kIsRunning, false);
        animation->SetSpeed(1);
      }
      if (heard) RaiseMatchEvent(MatchEventKind::LeaderStopped, Team::kPlayerId);
      break;
    case State::Moving:
      if (animation) {
        animation->SetBool(kIsRunning, true);
        animation->SetSpeed(1);
        // Only a human coming out of a climb needs this trigger; from any other state it would be
        // set with no climb to end.
        if (state == State::Climbing) animation->SetTrigger(kStopClimb);
      }
      if (heard) RaiseMatchEvent(MatchEventKind::LeaderRunning, Team::kPlayerId);
      break;
    case State::Climbing:
      if (animation) animation->SetTrigger(kStartClimb);
      if (heard) RaiseMatchEvent(MatchEventKind::LeaderStopped, Team::kPlayerId);
      break;
    case State::Pushing:
      if (animation) animation->SetBool(kIsPushing, true);
      break;
    // The end states only stop the running sound here; the dance or the angry move is triggered by
    // ReactToEndOfMatch.
    case State::Won:
    case State::Lost:
      if (heard) RaiseMatchEvent(MatchEventKind::LeaderStopped, Team::kPlayerId);
      break;
  }
  state = newState;
}

// Both changes run as tweens over the same time, so colour and outline arrive together.
void ModelController::SetVisuals(engine::Color color, float outlineWidth, float seconds) {
  engine::SkinnedMeshRenderer* body = skinnedMeshRenderer.Get();
  if (!body) return;
  engine::Tweens::Color(*body, engine::MaterialProperty::kColor, color, seconds);
  engine::Tweens::Float(*body, engine::MaterialProperty::kOutline, outlineWidth, seconds);
}

void ModelController::Jump() {
  if (engine::Animator* animation = animator.Get()) animation->SetTrigger(kRoll);
}

// The capsule is an object of its own, so its layer has to be changed along with the human's.
void ModelController::SetLayerTo(int layer) {
  gameObject().SetLayer(layer);
  if (engine::Transform* capsule = movementCapsule.Get()) capsule->gameObject().SetLayer(layer);
}

void ModelController::Update() {
  // Climbing, pushing and the walk to a bridge are decided elsewhere; without this return the
  // speed would overwrite them on the next frame.
  if (state == State::Climbing || state == State::Pushing || movingToBridge || !team) return;
  const engine::Rigidbody* body = rb.Get();
  const float speed = body ? body->velocity().magnitude() : 0;
  // The threshold itself counts as running: 0.1 gives Moving, 0.09 gives Idle. A human without a
  // rigidbody has speed 0 and stands.
  SetState(speed >= kMovingSpeed ? State::Moving : State::Idle);
}

void ModelController::ReactToEndOfMatch() {
  engine::Animator* animation = animator.Get();
  if (!animation) return;
  const Team* own = team.Get();
  const MatchState* match = MatchState::Find();
  // A human without a team, or a match that cannot be found, counts as not won.
  const bool won = own && match && own->id == match->wonTeamID;
  animation->SetTrigger(won ? kDance : kAngry);
}

void ModelController::OnTriggerEnter(engine::Collider& other) {
  const MatchState* match = MatchState::Find();
  if ((match && match->isGameOver()) || !other.gameObject().CompareTag(kCollectibleTag)) return;
  // The collider touched may sit on a child, so the collectible is looked for up the hierarchy.
  Collectible* collectible = other.GetComponentInParent<Collectible>();
  // Two humans may touch one collectible in the same step: only the first takes it.
  if (!collectible || collectible->gameObject().isBeingDestroyed()) return;
  Team* own = team.Get();
  if (Settings::s && Settings::s->colorCodedCollectibles && own && collectible->teamID != own->id) return;
  // A limit of 0 means no limit. The crowd is measured once per pickup, not per follower: with a
  // limit of 30, a crowd of 29 that takes a multiplier of 3 grows to 32.
  if (Settings::s && Settings::s->crowdLimit > 0 && own && own->noOfFollowers() >= Settings::s->crowdLimit) return;
  // Read before Destroy, because the spawning below still needs the number.
  const int multiplier = collectible->multiplier;
  const CollectibleManager* floorsHumans = collectible->manager();
  const engine::Vector3 at = collectible->transform().position();
  engine::Trace::Event("collectible_taken", {{"team", own ? own->id : -1},
                                             {"collectibleTeam", collectible->teamID},
                                             {"multiplier", multiplier},
                                             {"floor", floorsHumans ? floorsHumans->floorId() : -1},
                                             {"position", at}});
  collectible->Destroy();
  if (own) StartRoutine(own->SpawnFollowers(multiplier));
}

// Only the player's active leader raises the stress signal; its followers and the other teams stop
// at the first check.
void ModelController::OnCollisionEnter(const engine::Collision& collision) {
  const Team* own = team.Get();
  const Leader* role = leader.Get();
  if (!own || own->id != 0 || !role || role->state != Leader::Status::Active) return;
  // The collider's own object is preferred, since that is where the tag is expected; the
  // collision's object stands in when there is no collider.
  engine::GameObject* other = collision.collider ? &collision.collider->gameObject() : collision.gameObject.Get();
  if (!other || !other->CompareTag(kPushObjectTag)) return;
  const Bridge* bridge = other->GetComponentInParent<Bridge>();
  // The bridge's team is not compared, so any closed bridge counts, the player's own or another's.
  if (!bridge || bridge->isOpen()) return;
  engine::Trace::Event("stress", {{"team", own->id}, {"bridgeTeam", bridge->teamID}});
  if (MatchState* match = MatchState::Find()) match->StressEvent().Invoke();
}

// Waits out the delay first, then leaves the mark, starts the burst, freezes the pose and shrinks
// the human, all in one frame.
engine::Routine ModelController::Crush(float delay) {
  co_await engine::WaitForSeconds{delay};
  if (engine::GameObject* mark = deathSprite.Get()) {
    mark->SetActive(true);
    // Unparented before the shrink starts: as a child the mark would shrink and vanish with the
    // human.
    mark->transform().SetParent(nullptr, true);
    mark->transform().Rotate({0, engine::Random::Shared().Range(0, kFullTurnDegrees), 0}, true);
    engine::World::Current().Destroy(*mark, kDeathSpriteSeconds);
  }
  if (engine::GameObject* burst = crushParticles.Get()) burst->SetActive(true);
  // Speed 0 holds the current pose while the body shrinks.
  if (engine::Animator* animation = animator.Get()) animation->SetSpeed(0);
  ShrinkAway();
  co_await engine::NextFrame{};
}

void ModelController::DestroyModel() {
  if (engine::GameObject* burst = crushParticles.Get()) {
    // Freed first, so that the burst plays at full size instead of shrinking with the human.
    burst->transform().SetParent(nullptr, true);
    burst->SetActive(true);
  }
  ShrinkAway();
}

void ModelController::ShrinkAway() {
  // A human on its way out touches nothing more: no collectible, no trigger, no other human.
  for (engine::Collider* collider : gameObject().GetComponentsInChildren<engine::Collider>(true))
    collider->SetEnabled(false);
  // The object is destroyed about 2.15 seconds after this call: 0.15 for the shrink and 2 more
  // once it has ended.
  engine::Tweens::Scale(transform(), 0.0f, kShrinkSeconds).OnComplete([this] {
    engine::World::Current().Destroy(gameObject(), kRemoveAfterShrinkSeconds);
  });
}
}  // namespace game

ENGINE_REGISTER_COMPONENT(game::ModelController);
