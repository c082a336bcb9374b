#pragma once
#include "platform/core/component.h"
#include "platform/core/data/fields.h"
#include "platform/core/handle.h"
#include "platform/core/math/vector.h"

namespace engine {
struct Collision;
}

namespace game {

class Bridge;
class Climber;
class Collectible;
class Floor;
class Leader;
class Team;

// The brain of an opponent's leader, in place of the joystick: on each floor it either
// collects humans or heads for its own bridge and over it, re-planning on a timer, when
// its leader changes floor and (from level 6) sometimes when its team gains a follower.
// Bumping into the player's leader makes it turn about.
class LeaderAI : public engine::Component {
 public:
  enum class Decision { Idle = 0, Collect = 1, Advance = 2 };

  // The need drawn at each plan is the bridge capacity c plus a draw from
  // [kNeedLowFraction × c, kNeedHighMargin]: between 70 % of c and c + 2.
  static constexpr float kNeedLowFraction = -0.3f;
  static constexpr float kNeedHighMargin = 2.0f;
  // Throttle handed to the leader while it goes; any non-zero value means full speed.
  static constexpr float kGoThrottle = 0.5f;
  // After a bump the next plan comes this much sooner than the interval.
  static constexpr float kBumpWaitCutSeconds = 1.5f;
  // A plan made when a follower joins, from this level on, one time in kFollowerReplanOdds.
  static constexpr int kFollowerReplanLevel = 6;
  static constexpr int kFollowerReplanOdds = 3;

  Decision currentDecision = Decision::Idle;
  float decisionInterval = 2.0f;
  float Horizontal = 0;
  // Never written by the brain; the leader reads it as its vertical input.
  float Vertical = 0;
  engine::Vector3 direction;
  engine::Handle<Team> team;
  engine::Handle<Leader> leader;
  engine::Handle<Climber> climber;
  double lastDecisionTime = 0;
  engine::Handle<Collectible> targetCollectible;
  engine::Handle<Bridge> targetBridge;
  ENGINE_FIELDS(decisionInterval, Vertical);

  // Collect while the humans gathered on this floor plus those already at the bridge fall
  // short of the need; advance once they reach it.
  static Decision Decide(int gatheredOnFloor, int atBridge, int bridgeCapacity, float needDraw);

  double timeSinceLastDecision() const;
  // The bridges' capacity of the leader's floor (the largest int without a bridge there).
  int pusherCapacityOfCurrentFloor() const;
  // Humans at this team's bridge of the leader's floor.
  int teamBridgeOccupancyOfCurrentFloor() const;

  // Re-plans at once: called by the brain's own timer, by its leader after every change of
  // floor and by its team when a follower joins (see OnFollowerJoined).
  void MakeDecision();
  // The team's call for each new follower: from level 6 on, one time in three, a new plan.
  void OnFollowerJoined();

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  // The floor of the team's leader: what every plan is about.
  Floor* CurrentFloor() const;
  void Steer();
};

const char* ToString(LeaderAI::Decision decision);

}  // namespace game
