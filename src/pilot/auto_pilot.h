#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "platform/base/handle.h"
#include "platform/base/math/vector.h"
#include "platform/services/script/input_script.h"
#include "stage/stage_navigator.h"

namespace engine {
class DynamicJoystick;
}

namespace game {

class Collectible;
class Floor;
class Leader;
class Team;

// Plays the player's team as a good player would: gathers humans, leads them to the tower
// or the bridge, climbs a full wall, crosses an open bridge. It steers only through pointer
// steps, the same input a thumb gives, so the joystick, the leader and everything after
// them run exactly as in a played match.
class AutoPilot {
 public:
  enum class Route { ByNumbers, Tower, Bridge };

  using PointerSink = std::function<void(const engine::PointerStep&)>;

  AutoPilot(Route route, PointerSink sink);

  // "" chooses by the numbers; "tower" and "bridge" force a route; anything else is none.
  static std::optional<Route> ParseRoute(std::string_view text);

  // Once a frame, before the frame's input is read.
  void Step();

 private:
  // The world heading to steer along on the floor (x, z); zero lifts the thumb. The reach
  // of the thumb comes from the joystick the leader reads.
  void Steer(engine::Vector2 heading, const engine::DynamicJoystick* stick);
  void Lift();

  engine::Vector2 PlanOnFloor(Leader& leader, Team& team, Floor& floor);
  engine::Vector2 ByTower(Leader& leader, Team& team, Floor& floor);
  engine::Vector2 ByBridge(Leader& leader, Team& team, Floor& floor);
  engine::Vector2 Collect(Leader& leader, Team& team, Floor& floor, const engine::Vector3& fallback);
  // With no free human of its colour to go for: over the floor's spawn points in turn,
  // to `fallback` on a floor without any.
  engine::Vector2 Roam(const engine::Vector3& at, Floor& floor, const engine::Vector3& fallback);
  Route ChooseRoute(Team& team, Floor& floor) const;
  // A leader pressed against something makes no way: it turns about for a moment and gives
  // up the free human it went for.
  engine::Vector2 Unstuck(const engine::Vector3& at, engine::Vector2 heading);
  // To a place by the team's tower or bridge by way of the front line (see StageNavigator).
  engine::Vector2 ByOwnLane(const engine::Vector3& from, const engine::Vector3& place, float frontLineZ,
                            float arrived) const;

  Route forced_;
  PointerSink sink_;
  bool held_ = false;
  engine::Vector2 heldOffset_;
  engine::Vector2 anchor_;
  int plannedFloorId_ = -1;
  Route plannedRoute_ = Route::Bridge;
  engine::Handle<Collectible> target_;
  engine::Handle<Collectible> givenUp_;
  StageNavigator navigator_;
  double lastWayCheck_ = -1;
  double turnedAboutUntil_ = -1;
  engine::Vector2 turnedAbout_;
  bool roaming_ = false;
  int roamIndex_ = 0;
};

}  // namespace game
