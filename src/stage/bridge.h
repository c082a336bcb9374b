#pragma once
#include <vector>

#include "match/team_ids.h"
#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"
#include "platform/scene/transform.h"
#include "platform/tween/tween.h"

namespace game {

inline constexpr int kMostPushers = 100;
// World units in front of the push object the first pusher stands; the shipped ones 5.5.
inline constexpr float kDeepestApproach = 50;

class CrowdMember;
class Floor;
class HumanBody;
class RaceTeam;

// A team's bridge to the next floor, won by numbers: neutral blockers walk out from the
// far end on a timer and push the push object back, the team's followers that reach the
// intake push it forward, and once every blocker is out and the pushers are at least as
// many, the next pusher to arrive rolls it over to the far end and the lane is open.
// All offsets are along world axes: +z towards the next floor.
class Bridge : public engine::Component {
 public:
  int teamID = 0;
  engine::Handle<Floor> previousFloor;
  engine::Handle<Floor> nextFloor;
  engine::Handle<engine::Transform> previousFloorDropArea;
  // The "BridgeArea" intake; switched off once the bridge opens.
  engine::Handle<engine::Collider> previousFloorDropDetector;
  // Where blockers are created; moved to the end of the deck.
  engine::Handle<engine::Transform> nextFloorDropArea;
  // The deck; stretched to the bridge's length.
  engine::Handle<engine::Transform> bridgeFloor;
  engine::Handle<engine::TextMesh> remainingText;
  // Lets only the owning team's leader onto the bridge.
  engine::Handle<engine::Collider> gandalf;
  engine::Handle<engine::GameObject> feedback;
  // Where the bridge is in its one way from shut to open; it only moves forward, and
  // only through SetPhase, which runs what entering a phase does.
  enum class Phase {
    Closed,      // no pusher yet
    Contested,   // pushers against the blockers
    Opening,     // no blocker waits and the pushers match them: the next to arrive opens it
    RolledOver,  // the drum is rolling over the deck; the lane is the team's
    Open,        // the drum has reached the far end
  };
  // Read it; the rules change it through SetPhase (a test may set it to stage a bridge).
  Phase phase = Phase::Closed;
  bool shouldOpen() const { return phase >= Phase::Opening; }
  bool isOpen() const { return phase >= Phase::RolledOver; }
  bool shouldPop = false;
  int shouldRollForwardCount = 0;
  int shouldRollBackCount = 0;
  engine::Handle<engine::Transform> pushObject;
  engine::Handle<engine::Transform> pushObjectModel;
  float length = 0;
  float localLength = 0;
  engine::Tween rollTween;
  std::vector<engine::Handle<HumanBody>> pusherHumans;
  std::vector<engine::Handle<HumanBody>> blockerHumans;
  std::vector<engine::Handle<HumanBody>> idleHumans;
  int capacity = 4;
  engine::Handle<engine::MeshRenderer> floorRenderer;
  double lastPopTime = 0;
  // How far in front of the near end a leader lines up before walking on (see
  // approachPoint): a stage value, so the line clears what stands beside the lane.
  float approachDepth = 0;

  // Offsets from the push object of blocker (in front) and pusher (behind) number index.
  static engine::Vector3 BlockerPlace(int index);
  static engine::Vector3 PusherPlace(int index);

  int humanCount() const { return static_cast<int>(pusherHumans.size()); }
  // Pushers the bridge must hold in all before it opens: 0 once open, those it holds while
  // the next arrival opens it, else every blocker's match, or one more than it holds when
  // they are matched but the opening arrival was missed.
  int pushersToOpen() const;
  // Where a leader lines up in front of the bridge before walking on: on the lane's line,
  // approachDepth in front, and clear of the push object however far back the blockers
  // have rolled it.
  engine::Vector3 approachPoint() const;
  int blockerHumanCount() const { return static_cast<int>(blockerHumans.size()); }
  int idleHumanCount() const { return static_cast<int>(idleHumans.size()); }
  float previousFloorZ() const;
  float nextFloorZ() const;
  float timeSinceLastPop() const;
  // The id of the floor the bridge starts from, -1 without one: a team has a bridge on
  // every floor, and the trace tells them apart by it.
  int floorId() const;

  // The routine that creates `capacity` waiting blockers at the far end; the floor that
  // initializes the bridge runs it.
  engine::Routine CreateBlockerHumans();
  // Takes a human of its crowd that entered the intake (the BridgeIntake hands it over)
  // and walks it to its pushing place.
  void AddPusher(CrowdMember& human);
  // Sends the newest waiting blocker out; nothing when none waits.
  void PopSinglePusher(bool isAnsweringToPlayer);
  // One roll step of the push object, forward or back; queued while a step runs.
  void RollOnce(bool forward);
  // Rolls the drum over and opens the lane (the RolledOver phase).
  void Open();
  void RollPushObjectOver();

  void Awake() override;
  void Start() override;
  void Update() override;

  ENGINE_FIELDS(teamID, previousFloor, nextFloor, previousFloorDropArea, previousFloorDropDetector, nextFloorDropArea, bridgeFloor, remainingText, gandalf, feedback, pushObject, pushObjectModel, capacity, floorRenderer, approachDepth);
  // The level's pusher counts replace capacity in a match (6 to 19); a negative one
  // would make a bridge shorter than its deck.
  ENGINE_FIELD_RANGES((teamID, 0, kLastTeamId), (capacity, 1, kMostPushers), (approachDepth, 0, kDeepestApproach));

 private:
  // Moves the intake forward by as far as the push object stands out of the deck.
  void KeepTheIntakeInFrontOfThePushObject();
  void MoveToBlockerPosition(HumanBody& human, bool isAnsweringToPlayer);
  void OnPusherArrived(engine::Handle<HumanBody> human);
  // Moves on to a later phase and runs its entry; an earlier or the same phase is ignored.
  void SetPhase(Phase next);
  void StartRollingOver();

  // The intake's place while the push object is on the deck.
  engine::Vector3 intakeHome_;
  void OnRolledOver();
  void UpdateRemainingText();
  const RaceTeam* ownTeam() const;
  void LetThroughTheGate(engine::GameObject& body);
  void LetOwnLeaderThrough();
  void LetOwnCrowdThrough();
  engine::Routine PopPushers();
  // Tells of a row of blockers when the drum reaches it.
  engine::Routine TellRowCrushed(float delay);
};

}  // namespace game
