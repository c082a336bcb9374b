#pragma once
#include <limits>
#include <optional>

#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/scene/component.h"
#include "stage/stage_navigator.h"

namespace engine {
struct Collision;
}

namespace game {

class Bridge;
class Collectible;
class Floor;
class Leader;
class Team;

// The brain of an opponent's leader, in place of the joystick: on each floor it either
// collects humans or heads for its own bridge and over it, re-planning on a timer, when
// its leader changes floor and (from level 6) sometimes when its team gains a follower.
// Bumping into the player's leader makes it turn about, and so does being caught on
// something (the navigator's watch), after which it plans afresh with a different free
// human if there is one.
class LeaderAI : public engine::Component {
 public:
  // The plan as the trace and the race read it; State says how it is being carried out.
  enum class Decision { Idle = 0, Collect = 1, Advance = 2 };
  // What the brain is doing, changed only through SetState, which runs the entry actions.
  // Entering a state again runs them again: a second bump turns the leader about again.
  enum class State {
    Idle,     // before the first plan and on the final floor: the leader stands
    Collect,  // going for the free human targetCollectible
    Roam,     // a Collect plan that found no free human of its colour: over the spawn points
    Advance,  // to targetBridge, the own bridge of the floor, and over it
    RunOff,   // turned about (a bump, or caught on something): the reversed heading holds
              // until the next plan
  };

  // The need drawn at each plan is the bridge capacity c plus a draw from
  // [kNeedLowFraction × c, kNeedHighMargin]: between 70 % of c and c + 2.
  static constexpr float kNeedLowFraction = -0.3f;
  static constexpr float kNeedHighMargin = 2.0f;
  // The capacity of a bridge the leader does not have on its floor: no need is ever met.
  static constexpr int kNoBridgeCapacity = std::numeric_limits<int>::max();
  // Throttle handed to the leader while it goes; any non-zero value means full speed.
  static constexpr float kGoThrottle = 0.5f;
  // After a bump the next plan comes this much sooner than the interval.
  static constexpr float kBumpWaitCutSeconds = 1.5f;
  // A plan made when a follower joins, from this level on, one time in kFollowerReplanOdds.
  static constexpr int kFollowerReplanLevel = 6;
  static constexpr int kFollowerReplanOdds = 3;
  // A plan that found no free human of its colour sends the leader looking over the
  // floor's spawn points instead of running on blindly, and a new plan comes as soon as
  // one of its colour is there. This close to its spawn point it goes on to another.
  static constexpr float kSpawnPointReached = 1.0f;
  // Within this distance of its closed bridge the leader counts as waiting at it.
  static constexpr float kAtBridgeDistance = 4.0f;
  // Into its lane: straight at the bridge within kLinedUpDistance of its line; from further
  // aside and over kBehindTheLine behind the front line, first straight back to the line.
  static constexpr float kLinedUpDistance = 0.75f;
  static constexpr float kBehindTheLine = 1.0f;
  // A leader walks at its bridge this far to the side away from its tower: its crowd,
  // spread around it and behind, then passes clear of the tower's area, which would take it.
  // The intake is wide enough for the crowd either way.
  static constexpr float kClearOfTowerShift = 1.0f;

  float decisionInterval = 2.0f;
  float Horizontal = 0;
  // Never written by the brain; the leader reads it as its vertical input.
  float Vertical = 0;
  engine::Vector3 direction;
  engine::Handle<Team> team;
  engine::Handle<Leader> leader;
  double lastDecisionTime = 0;
  engine::Handle<Collectible> targetCollectible;
  engine::Handle<Bridge> targetBridge;
  ENGINE_FIELDS(decisionInterval, Vertical);
  ENGINE_FIELD_RANGES((decisionInterval, 0.1f, 60.0f), (Vertical, -1.0f, 1.0f));

  // Collect while the humans gathered on this floor plus those already at the bridge fall
  // short of the need; advance once they reach it.
  static Decision Decide(int gatheredOnFloor, int atBridge, int bridgeCapacity, float needDraw);

  State state() const { return state_; }
  // Idle, Advance, or Collect for the three ways of collecting (Collect, Roam, RunOff).
  Decision currentDecision() const;
  double timeSinceLastDecision() const;
  // The capacity of this team's bridge on the leader's floor (kNoBridgeCapacity without one).
  int pusherCapacityOfCurrentFloor() const;
  // Humans at this team's bridge of the leader's floor.
  int teamBridgeOccupancyOfCurrentFloor() const;

  // Re-plans at once: called by the brain's own timer, by its leader after every change of
  // floor and by its team when a follower joins (see OnFollowerJoined). The reason goes to
  // the trace.
  void MakeDecision(const char* reason = "asked");
  // The team's call for each new follower: from level 6 on, one time in three, a new plan.
  void OnFollowerJoined();

  void Awake() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void SetState(State next);
  // The floor of the team's leader: what every plan is about.
  Floor* CurrentFloor() const;
  void Steer();
  // The re-planning rules for a plan that cannot be carried out: a free human gone, none
  // found, or no way forward.
  void ReplanWhenStalled();
  // Whether the bridge cannot open with the humans at it and those the leader brings.
  bool IsShortHanded(const Bridge& bridge, int gathered) const;
  // +1 when the own tower of the floor stands left of the bridge (-x), -1 when right, 0 without.
  float SideAwayFromOwnTower(const Bridge& bridge) const;
  void HeadFor(const engine::Vector3& aim);
  // HeadFor by the ways the floor can be walked: straight on out of its entrance, and
  // straight back out of the own lane before turning towards another.
  void HeadOverTheFloor(const engine::Vector3& aim);
  void Stand();
  // A random spawn point of the floor; none when it has none.
  static std::optional<engine::Vector3> RandomSpawnPoint(const Floor& floor);

  State state_ = State::Idle;
  // The physics step of the last bump into the player's leader.
  std::optional<double> lastBumpStep_;
  // The free human the leader could not reach, passed over once by the next plan.
  engine::Handle<Collectible> unreachable_;
  // Where a roaming leader is going; none on a floor without spawn points, where it stands.
  std::optional<engine::Vector3> roamPoint_;
  // Where the leader was last sent; none while it stands or runs off.
  std::optional<engine::Vector3> aim_;
  StageNavigator navigator_{{.linedUp = kLinedUpDistance, .behindTheLine = kBehindTheLine, .marksCount = false}};
};

const char* ToString(LeaderAI::Decision decision);

}  // namespace game
