#pragma once
#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "stage/stage_runner.h"

namespace engine {
class DynamicJoystick;
class Rigidbody;
}  // namespace engine

namespace game {

class Climber;
class Floor;
class InputManager;
class LeaderAI;
class ModelController;
class Team;
class Tower;

// The runner at the head of a team: steered by the joystick (the player) or by its bot
// brain, slower the more followers it leads. Walking through a floor's edge moves it onto
// that floor; reaching the final floor first decides the match. Every human
// carries one; only a team's leader is Active.
class Leader : public StageRunner {
 public:
  enum class Status { Active = 0, Inactive = 1 };

  // Each follower takes this much off the top speed ...
  static constexpr float kSpeedLostPerFollower = 0.25f;
  // ... down to this share of the top speed without followers.
  static constexpr float kSlowestShareOfTopSpeed = 0.35f;
  // Offset of the last podium approach point, along world back from the podium point.
  static constexpr float kPodiumApproachDistance = 1.5f;
  static constexpr float kWinnerPodiumSeconds = 1.5f;
  static constexpr float kRunnerUpPodiumSeconds = 0.5f;
  // Without a podium the winner walks on this far over this long.
  static constexpr float kNoPodiumWalkDistance = 10;
  static constexpr float kNoPodiumWalkSeconds = 2;

  Status state = Status::Inactive;
  engine::Handle<Floor> floor;
  engine::Handle<Team> team;
  engine::Handle<engine::Rigidbody> rb;
  // Where the player's leader reads its steering from; a bot's has none (its brain steers).
  engine::Handle<InputManager> input;
  // The input's joystick, taken at Awake; its climber steers by the same one.
  engine::Handle<engine::DynamicJoystick> dynamicJoystick;
  engine::Handle<ModelController> modelController;
  engine::Handle<Climber> climber;
  engine::Handle<LeaderAI> AI;
  float rotationSpeed = 10;
  float maximumMovementSpeed = 8;
  float initialMaximumMovementSpeed = 8;
  float moveAcceleration = 20;
  float stopAcceleration = 30;
  float horizontal = 0;
  float vertical = 0;
  engine::Vector3 direction;
  float currentMoveSpeed = 0;

  void Activate() { state = Status::Active; }
  void Deactivate() { state = Status::Inactive; }
  // Hands the leader to its climber for that tower, when the climber can latch now.
  void StartClimbing(Tower& tower);
  // Moves the leader onto newFloor: its team's bridge and collectibles there open, the
  // followers it brought are lost, and the final floor decides the match.
  void ChangeFloor(Floor& newFloor);

  // The top speed for a number of followers.
  float TopSpeedFor(int followerCount) const;
  // Whether the leader runs this step: active, and the race is on.
  bool Steering() const;

  void Awake() override;
  void FixedUpdate() override;
  void Update() override;
  // What the stage's volumes offer it (see StageRunner); only a running leader takes it.
  // It climbs only its own team's wall, and only from the floor that wall stands on.
  void ReachWallFoot(Tower& wall) override;
  void CrossFloorEdge(Floor& onto) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  ENGINE_FIELDS(state, input, rotationSpeed, maximumMovementSpeed, moveAcceleration, stopAcceleration);
  ENGINE_FIELD_RANGES((rotationSpeed, 0.5f, 100.0f), (maximumMovementSpeed, 0.5f, 50.0f), (moveAcceleration, 0.5f, 500.0f), (stopAcceleration, 0.5f, 500.0f));

 private:
  void ReadInput(engine::Vector3& heading);
  void EndOfMatchMove();
  void WalkOntoPodium(const engine::Vector3& podium, float seconds);
  void FaceBack();

  double lastTraceTime_ = -1e9;
};

}  // namespace game
