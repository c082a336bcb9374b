#include "stage/stage_navigator.h"

#include <cmath>
#include <limits>

#include "platform/scene/transform.h"
#include "stage/bridge.h"
#include "stage/floor.h"

namespace game {

std::optional<engine::Vector3> StageNavigator::OutOfEntrance(const Floor& floor, const engine::Vector3& at) {
  if (!floor.InEntrance(at)) return std::nullopt;
  return engine::Vector3{at.x, at.y, floor.transform().position().z + floor.entranceDepth + kPastEntrance};
}

std::optional<engine::Vector3> StageNavigator::OutOfLane(const Bridge& ownBridge, const engine::Vector3& at,
                                                         const engine::Vector3& aim) {
  const engine::Vector3 approach = ownBridge.approachPoint();
  const bool inLane = std::abs(at.x - approach.x) <= kLaneHalfWidth && at.z > approach.z;
  if (!inLane || std::abs(aim.x - approach.x) <= kLaneHalfWidth) return std::nullopt;
  return approach;
}

float StageNavigator::FrontLineZ(const Floor& floor, int teamId) {
  const Bridge* bridge = floor.GetBridgeWithTeamID(teamId);
  return bridge ? bridge->approachPoint().z : std::numeric_limits<float>::max();
}

StageNavigator::Waypoint StageNavigator::IntoLane(const engine::Vector3& at, const engine::Vector3& place,
                                                  float frontLineZ) const {
  // Along the back of the floor the other teams' towers, lane mouths and crowds pin a
  // leader; in front of the line the way is clear.
  if (std::abs(at.x - place.x) <= tolerances_.linedUp || place.z <= frontLineZ) return {Leg::StraightIn, place};
  if (at.z > frontLineZ + tolerances_.behindTheLine) return {Leg::BackToTheLine, {at.x, at.y, frontLineZ}};
  return {Leg::AlongTheLine, {place.x, place.y, frontLineZ}};
}

bool StageNavigator::Stuck(bool steering, const engine::Vector3& at, double now, int progressCount) {
  // Measured from where the stretch began, not by the distance to an aim: an aim that
  // changes every plan must not hide a leader that has not moved.
  const float way = engine::Vector2{at.x - progressFrom_.x, at.z - progressFrom_.z}.magnitude();
  const bool madeWay = tolerances_.marksCount ? way >= kProgressDistance : way > kProgressDistance;
  if (!steering || madeWay || progressCount != progressCount_) {
    Restart(at, now, progressCount);
    return false;
  }
  const double stretch = now - progressSince_;
  return tolerances_.marksCount ? stretch >= kNoProgressSeconds : stretch > kNoProgressSeconds;
}

void StageNavigator::Restart(const engine::Vector3& at, double since, int progressCount) {
  progressFrom_ = at;
  progressSince_ = since;
  progressCount_ = progressCount;
}

}  // namespace game
