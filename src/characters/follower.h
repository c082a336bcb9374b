#pragma once
#include "platform/core/component.h"
#include "platform/core/data/fields.h"
#include "platform/core/handle.h"
#include "platform/core/math/vector.h"

namespace engine {
class CapsuleCollider;
class Rigidbody;
}  // namespace engine

namespace game {

class Floor;
class Leader;
class ModelController;
class Team;
class Tower;

// A collected human running after its team's leader in a loose crowd. Led into its own
// team's tower area it leaves the crowd to stack into the wall; led into its bridge's
// intake it leaves to push.
class Follower : public engine::Component {
 public:
  enum class Status { Active = 0, Inactive = 1 };

  // Within this distance of its leader a follower settles.
  static constexpr float kSettleDistance = 2;
  static constexpr float kTurnToTowerSeconds = 0.4f;

  Status state = Status::Inactive;
  engine::Handle<ModelController> modelController;
  engine::Handle<Floor> floor;
  float followSpeed = 2;
  float followAcceleration = 8;
  float rotationFollowSpeed = 6;
  engine::Handle<engine::CapsuleCollider> capsuleCollider;

  Leader* leader() const;

  void Activate();
  void Deactivate();
  // The human waits where a full tower threw it, on that floor, one of its team's crowd
  // again, until its leader climbs onto that floor and wakes it.
  void MoveToFloor(Floor& onto);

  // The velocity a follower at `offset` from its leader aims at.
  engine::Vector3 AimedVelocity(const engine::Vector3& offset) const;

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

  ENGINE_FIELDS(state, modelController, followSpeed, followAcceleration, rotationFollowSpeed, capsuleCollider);
  ENGINE_FIELD_RANGES((followSpeed, 0.1f, 50.0f), (followAcceleration, 0.1f, 500.0f), (rotationFollowSpeed, 0.1f, 500.0f));

 private:
  // Onto the layer of a human walking to a tower or a bridge, crowd capsule included.
  void LeaveTheCrowd();
  void MoveToTower(Tower& tower);
  void Stop();
  void FreezeAll();
  void LeaveOwnLeaderUntouched();

  engine::Handle<engine::Rigidbody> rb;
  engine::Handle<Team> team;
  engine::Vector3 targetVelocity;
  engine::Handle<Tower> tower;
  // Stacked into its tower's wall, where it stays for the rest of the match.
  bool inWall = false;
};

}  // namespace game
