#pragma once
#include "platform/base/handle.h"
#include "platform/data/fields.h"
#include "platform/physics/rigidbody.h"
#include "platform/scene/component.h"
#include "platform/ui/dynamic_joystick.h"

namespace game {

class Floor;
class Leader;
class LeaderAI;
class ModelController;
class Tower;

// A leader hanging on its team's tower wall: moves it straight up or down, never above
// the humans already stacked, and sets it down on the floor above or below once it gets
// there. Only `Leader::StartClimbing` puts a leader on a wall.
class Climber : public engine::Component {
 public:
  enum class Status { Active = 0, Inactive = 1 };

  // A leader may latch again only this long after leaving a wall.
  static constexpr float kRelatchDelay = 0.8f;

  Status state = Status::Inactive;

 private:
  float latchCooldown = 0.5f;
  engine::Handle<engine::Rigidbody> rb;
  engine::Handle<engine::DynamicJoystick> dynamicJoystick;
  engine::Handle<ModelController> modelController;
  engine::Handle<Leader> leader;
  engine::Handle<LeaderAI> AI;
  float vertical = 0;
  float currentMoveSpeed = 0;
  int runningLayer_ = 0;

 public:
  engine::Handle<Tower> tower;
  double lastLatchTime = 0;
  double lastDeLatchTime = 0;

  // The stick the climb reads: its leader's, none for a bot.
  const engine::DynamicJoystick* steeringJoystick() const { return dynamicJoystick.Get(); }
  bool canLatch() const;
  float climbTime() const;
  // More than `latchCooldown` on the wall: the climber may leave it at either end.
  bool CanDeactivate() const;

  void Activate(Tower& towerToClimb);
  void Deactivate(Floor& floor, bool isTop);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  ENGINE_FIELDS(latchCooldown);
  ENGINE_FIELD_RANGES((latchCooldown, 0.0f, 10.0f));

 private:
  void ClimbIntoFloor(Floor& floor, bool isTop);
};

}  // namespace game
