#pragma once
#include <vector>

#include "match/team_ids.h"
#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/data/fields.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/transform.h"

namespace game {

// Far above any designed tower (the shipped ones hold 12), far below what would stand
// off screen.
inline constexpr int kMostHumansStacked = 100;

class Floor;
class HumanBody;
class WallSegment;

// A team's climbable wall from its floor up to the next one. Followers brought to it stack
// into the wall, each lighting one segment; once full, later arrivals are thrown up onto
// the top floor. The object's origin is the foot of the stacking column.
class Tower : public engine::Component {
 public:
  int teamID = 0;
  engine::Handle<Floor> bottomFloor;
  engine::Handle<Floor> topFloor;
  // Where the next stacked human lands; rises one shoulder height per human.
  engine::Vector3 nextStackPosition;
  // Bottom first.
  std::vector<engine::Handle<HumanBody>> humans;
  // Bottom first; at least `capacity` of them.
  std::vector<engine::Handle<WallSegment>> walls;
  engine::Handle<engine::Transform> leftPole;
  engine::Handle<engine::Transform> rightPole;
  engine::Handle<engine::MeshRenderer> floorRenderer;
  int capacity = 10;
  bool isPlayingArrowAnimations = false;

  int humanCount() const { return static_cast<int>(humans.size()); }
  float topFloorY() const;
  float bottomFloorY() const;

  // Takes a human that reached the wall's foot (its JumpArea hands it over): stacks it,
  // or throws it onto the top floor when the wall is full.
  void Stack(HumanBody& human);
  // The pop's pitch for the human that makes the stack this high: it rises with the wall.
  static float PopPitch(int stackedCount);
  // Lights segment segmentId - 1 (segment ids count from 1 here); past capacity, nothing.
  void Climbed(int segmentId, float delay);

  void Start() override;

  ENGINE_FIELDS(teamID, bottomFloor, topFloor, walls, leftPole, rightPole, floorRenderer, capacity);
  // A capacity of 0 never fills and one past its walls has nowhere to light.
  ENGINE_FIELD_RANGES((teamID, 0, kLastTeamId), (capacity, 1, kMostHumansStacked));
  // One wall segment per human it holds.
  void CheckBuilt(engine::FieldReader& reader) const;

 private:
  bool TeamInPlay() const;
  engine::Routine TurnOnArrowAnimations();
};

}  // namespace game
