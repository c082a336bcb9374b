#pragma once
#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "stage/crowd_member.h"

namespace engine {
class CapsuleCollider;
class Rigidbody;
}  // namespace engine

namespace game {

class Bridge;
class Floor;
class Leader;
class ModelController;
class Team;
class Tower;

// A collected human running after its team's leader in a loose crowd. Led into its own
// team's tower area it leaves the crowd to stack into the wall; led into its bridge's
// intake it leaves to push.
class Follower : public CrowdMember {
 public:
  // Where the human is in its match. It changes only through SetPhase, which runs what
  // entering a phase does, also when the human is in that phase already: a follower on its
  // way to a wall is taken again by the next area it walks into, as the areas always did.
  enum class Phase {
    Idle,       // in no crowd: a leader's own, a blocker's, one not yet spawned behind a leader
    Following,  // runs after its leader in the crowd
    ToTower,    // left the crowd for its team's wall, walking to the wall's foot
    Stacking,   // taken by the wall at its foot; stays in it for the rest of the match
    Pushing,    // left the crowd for its team's bridge, walked to the push object
    Stranded,   // thrown over a full wall: waits on the floor above until its leader comes
  };

  // Within this distance of its leader a follower settles.
  static constexpr float kSettleDistance = 2;
  static constexpr float kTurnToTowerSeconds = 0.4f;

  engine::Handle<ModelController> modelController;
  engine::Handle<Floor> floor;
  float followSpeed = 2;
  float followAcceleration = 8;
  float rotationFollowSpeed = 6;
  engine::Handle<engine::CapsuleCollider> capsuleCollider;

  Phase phase() const { return phase_; }
  Leader* leader() const;

  // Into its crowd, running after its leader (Following).
  void Activate();
  // The human waits where a full tower threw it, on that floor, one of its team's crowd
  // again, until its leader climbs onto that floor and wakes it (Stranded).
  void MoveToFloor(Floor& onto) override;

  // The velocity a follower at `offset` from its leader aims at.
  engine::Vector3 AimedVelocity(const engine::Vector3& offset) const;

  // What the stage's areas hand it (see CrowdMember). None takes its leader's own, one of
  // no team (a blocker) or one in a wall.
  void EnterTowerArea(Tower& area) override;
  Tower* ReachWallFoot() override;
  bool EnterBridgeIntake(Bridge& bridge) override;
  HumanBody* body() const override;
  engine::CapsuleCollider* crowdCapsule() const override;

  void Awake() override;
  void FixedUpdate() override;

  ENGINE_FIELDS(modelController, followSpeed, followAcceleration, rotationFollowSpeed, capsuleCollider);
  ENGINE_FIELD_RANGES((followSpeed, 0.1f, 50.0f), (followAcceleration, 0.1f, 500.0f), (rotationFollowSpeed, 0.1f, 500.0f));

 private:
  void SetPhase(Phase next);
  // In a team's crowd (not its leader's own) and not in a wall: an area may take it.
  bool Takeable() const;
  // Off its team's list of followers.
  void LeaveTheList();
  // Onto the layer of a human walking to a tower or a bridge, crowd capsule included.
  void LeaveTheCrowd();
  void TurnToTower();
  void Stop();
  void FreezeAll();
  void LeaveOwnLeaderUntouched();

  Phase phase_ = Phase::Idle;
  engine::Handle<engine::Rigidbody> rb;
  engine::Handle<Team> team;
  engine::Vector3 targetVelocity;
  // The wall it walks to (ToTower) or stands in (Stacking).
  engine::Handle<Tower> tower;
};

}  // namespace game
