#include "pilot/auto_pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "characters/climber.h"
#include "characters/leader.h"
#include "characters/team.h"
#include "collectibles/collectible.h"
#include "collectibles/collectible_manager.h"
#include "match/game_settings.h"
#include "match/match_state.h"
#include "match/settings.h"
#include "platform/base/time.h"
#include "platform/input/screen.h"
#include "platform/scene/transform.h"
#include "platform/ui/dynamic_joystick.h"
#include "platform/ui/rect_layout.h"
#include "stage/bridge.h"
#include "stage/floor.h"
#include "stage/floor_manager.h"
#include "stage/stage_navigator.h"
#include "stage/tower.h"

namespace game {

namespace {
// Where the thumb rests, as a share of the screen: low and centred, clear of the buttons.
constexpr float kAnchorX = 0.5f;
constexpr float kAnchorY = 0.72f;
// How far the thumb pulls, as a share of the stick's radius: inside it, so the stick
// never drags along and the heading reads exactly.
constexpr float kPullShare = 0.6f;
constexpr float kFallbackRadiusPixels = 60;
// The thumb moves once the heading turns further than this from the held one.
constexpr float kReaimCosine = 0.996f;
constexpr float kArrived = 0.45f;
// Standing places, from a tower's foot and from a bridge's near end.
// Close enough that the crowd settling behind the leader still stands in the tower's area.
constexpr float kTowerAreaWait = -1.6f;
// A crowd settles behind a still leader, partly outside the tower's area, and only the
// humans that walk into the area join the wall: the leader sways between the area's front
// and its back, so the crowd keeps walking through it, until the wall has what it needs.
constexpr float kTowerAreaBack = -3.4f;
constexpr double kTowerSwaySeconds = 1.2;
constexpr float kJumpAreaStep = -0.4f;
// On the deck, short of the push object: the crowd walks through the intake behind it.
constexpr float kDeckWait = 1.0f;
constexpr float kDeckLineUp = -1.2f;
constexpr float kDeckAlignment = 0.5f;
constexpr float kBeyondFarEnd = 12;
// A pilot that has not steered for this long (a climb, the countdown) starts watching its
// progress afresh.
constexpr double kResumedAfterSeconds = 0.25;
// A spawn point walked to while no free human of the team's colour is about counts as
// reached this close.
constexpr float kSpawnPointReached = 1.0f;
// Sideways from its tower or its bridge within which a leader walks straight in: clear of
// the neighbouring lanes. Further back than kArrived behind the front line, it first walks
// back to the line.
constexpr float kOwnLaneHalfWidth = 2.0f;
// Extra humans gathered beyond what a route needs, for stragglers.
constexpr int kSpareFollowers = 1;
// A leader slows with every follower: once it leads this many, it leaves them at its bridge
// as pushers (where they stay) and runs on lighter for the rest, instead of dragging the whole
// need about. The blockers they meet then push back before the rest arrive.
constexpr int kBankedBatch = 4;

engine::Vector2 Toward(const engine::Vector3& from, const engine::Vector3& to, float arrived = kArrived) {
  const engine::Vector2 d{to.x - from.x, to.z - from.z};
  return d.magnitude() <= arrived ? engine::Vector2{} : d.normalized();
}

}  // namespace

AutoPilot::AutoPilot(Route route, PointerSink sink)
    : forced_(route),
      sink_(std::move(sink)),
      navigator_({.linedUp = kOwnLaneHalfWidth, .behindTheLine = kArrived, .marksCount = true}) {}

engine::Vector2 AutoPilot::ByOwnLane(const engine::Vector3& from, const engine::Vector3& place, float frontLineZ,
                                     float arrived) const {
  const StageNavigator::Waypoint way = navigator_.IntoLane(from, place, frontLineZ);
  switch (way.leg) {
    case StageNavigator::Leg::StraightIn:
      return Toward(from, way.point, arrived);
    case StageNavigator::Leg::BackToTheLine:
      return Toward(from, way.point);
    case StageNavigator::Leg::AlongTheLine:
      return Toward(from, way.point, 0);
  }
  return {};
}

std::optional<AutoPilot::Route> AutoPilot::ParseRoute(std::string_view text) {
  if (text.empty()) return Route::ByNumbers;
  if (text == "tower") return Route::Tower;
  if (text == "bridge") return Route::Bridge;
  return std::nullopt;
}

void AutoPilot::Step() {
  MatchState* match = MatchState::Find();
  if (!match || match->state != MatchState::LevelState::Playing || match->isGameOver()) {
    Lift();
    return;
  }
  Team* team = match->playerTeam ? match->playerTeam.Get() : nullptr;
  Leader* leader = team ? team->leader.Get() : nullptr;
  if (!leader) {
    Lift();
    return;
  }
  if (const Climber* climbing = leader->climber.Get(); climbing && climbing->state == Climber::Status::Active) {
    // Up a full wall; back down from one that cannot be climbed yet.
    const Tower* wall = climbing->tower.Get();
    const bool full = wall && wall->humanCount() >= wall->capacity;
    Steer({0, full ? 1.0f : -1.0f}, leader->dynamicJoystick.Get());
    return;
  }
  Floor* floor = leader->floor.Get();
  const FloorManager* stage = match->floorManager.Get();
  if (!floor || !stage || leader->state != Leader::Status::Active) {
    Lift();
    return;
  }
  if (stage->IsFinal(*floor)) {
    Lift();
    return;
  }
  Steer(Unstuck(leader->transform().position(), PlanOnFloor(*leader, *team, *floor)), leader->dynamicJoystick.Get());
}

engine::Vector2 AutoPilot::Unstuck(const engine::Vector3& at, engine::Vector2 heading) {
  const double now = engine::Time::time();
  // Only time spent steering on a floor counts: a climb or the countdown is not a lack of
  // progress.
  const bool resumed = now - lastWayCheck_ > kResumedAfterSeconds;
  lastWayCheck_ = now;
  if (now < turnedAboutUntil_) return turnedAbout_;
  if (!navigator_.Stuck(heading.magnitude() != 0 && !resumed, at, now)) return heading;
  turnedAbout_ = engine::Vector2{-heading.x, -heading.y};
  turnedAboutUntil_ = now + StageNavigator::kTurnAboutSeconds;
  givenUp_ = target_;
  target_.Reset();
  // A spawn point it could not get to is passed over for the next.
  if (roaming_) ++roamIndex_;
  // The next stretch begins once it has turned about.
  navigator_.Restart(at, turnedAboutUntil_);
  return turnedAbout_;
}

engine::Vector2 AutoPilot::PlanOnFloor(Leader& leader, Team& team, Floor& floor) {
  roaming_ = false;
  if (floor.id != plannedFloorId_) {
    plannedFloorId_ = floor.id;
    plannedRoute_ = forced_ == Route::ByNumbers ? ChooseRoute(team, floor) : forced_;
    target_.Reset();
    roamIndex_ = 0;
  }
  const engine::Vector3 at = leader.transform().position();
  if (const auto out = StageNavigator::OutOfEntrance(floor, at)) return Toward(at, *out, 0);
  if (plannedRoute_ == Route::Tower && floor.GetTowerWithTeamID(team.id)) return ByTower(leader, team, floor);
  if (floor.GetBridgeWithTeamID(team.id)) return ByBridge(leader, team, floor);
  return ByTower(leader, team, floor);
}

AutoPilot::Route AutoPilot::ChooseRoute(Team& team, Floor& floor) const {
  constexpr int kNone = std::numeric_limits<int>::max();
  const Tower* tower = floor.GetTowerWithTeamID(team.id);
  const Bridge* bridge = floor.GetBridgeWithTeamID(team.id);
  const int towerNeed = tower ? tower->capacity - tower->humanCount() : kNone;
  const int bridgeNeed = bridge ? bridge->capacity - bridge->humanCount() : kNone;
  return towerNeed < bridgeNeed ? Route::Tower : Route::Bridge;
}

engine::Vector2 AutoPilot::ByTower(Leader& leader, Team& team, Floor& floor) {
  const Tower* tower = floor.GetTowerWithTeamID(team.id);
  const engine::Vector3 at = leader.transform().position();
  if (!tower) return {};
  const engine::Vector3 foot = tower->transform().position();
  const float frontLine = StageNavigator::FrontLineZ(floor, team.id);
  if (tower->humanCount() >= tower->capacity)
    return ByOwnLane(at, foot + engine::Vector3{0, 0, kJumpAreaStep}, frontLine, 0.05f);
  const int need = tower->capacity - tower->humanCount();
  const engine::Vector3 wait = foot + engine::Vector3{0, 0, kTowerAreaWait};
  if (team.GetFollowerCountInCurrentFloor() >= need) {
    const bool back = std::fmod(engine::Time::time(), 2 * kTowerSwaySeconds) >= kTowerSwaySeconds;
    return ByOwnLane(at, back ? foot + engine::Vector3{0, 0, kTowerAreaBack} : wait, frontLine, kArrived);
  }
  return Collect(leader, team, floor, wait);
}

engine::Vector2 AutoPilot::ByBridge(Leader& leader, Team& team, Floor& floor) {
  const Bridge* bridge = floor.GetBridgeWithTeamID(team.id);
  const engine::Vector3 at = leader.transform().position();
  if (!bridge) return {};
  const engine::Vector3 nearEnd = bridge->previousFloorDropArea ? bridge->previousFloorDropArea->position()
                                                                : bridge->transform().position();
  const engine::Vector3 lineUp = nearEnd + engine::Vector3{0, 0, kDeckLineUp};
  const float frontLine = StageNavigator::FrontLineZ(floor, team.id);
  if (bridge->isOpen()) {
    if (at.z < nearEnd.z && std::abs(at.x - nearEnd.x) > kDeckAlignment) return ByOwnLane(at, lineUp, frontLine, 0.1f);
    return Toward(at, {nearEnd.x, at.y, bridge->nextFloorZ() + kBeyondFarEnd});
  }
  const int blockers = bridge->blockerHumanCount() + bridge->idleHumanCount();
  const int need = std::max(std::max(blockers, bridge->capacity) - bridge->humanCount(), 1);
  const engine::Vector3 onDeck = nearEnd + engine::Vector3{0, 0, kDeckWait};
  const int gathered = team.GetFollowerCountInCurrentFloor();
  if (gathered >= need + (bridge->humanCount() == 0 ? kSpareFollowers : 0) || gathered >= kBankedBatch) {
    if (at.z < nearEnd.z && std::abs(at.x - nearEnd.x) > kDeckAlignment) return ByOwnLane(at, lineUp, frontLine, 0.1f);
    return Toward(at, onDeck);
  }
  return Collect(leader, team, floor, lineUp);
}

engine::Vector2 AutoPilot::Collect(Leader& leader, Team& team, Floor& floor, const engine::Vector3& fallback) {
  const engine::Vector3 at = leader.transform().position();
  const bool coded = Settings::s && Settings::s->colorCodedCollectibles;
  // A free human picked in the frame it appeared still wore the template's colour; once it
  // takes another team's, the leader would circle it for good.
  if (const Collectible* held = target_.Get(); held && coded && held->teamID != team.id) target_.Reset();
  if (!target_) {
    const CollectibleManager* manager = floor.collectibleManager.Get();
    float nearest = std::numeric_limits<float>::max();
    if (manager) {
      for (const auto& candidate : manager->liveCollectibles()) {
        const Collectible* free = candidate.Get();
        if (!free || (coded && free->teamID != team.id) || candidate == givenUp_) continue;
        const engine::Vector3 p = free->transform().position();
        const float distance = engine::Vector2{p.x - at.x, p.z - at.z}.magnitude();
        if (distance < nearest) {
          nearest = distance;
          target_ = candidate;
        }
      }
    }
  }
  if (const Collectible* chosen = target_.Get()) return Toward(at, chosen->transform().position(), 0);
  return Roam(at, floor, fallback);
}

engine::Vector2 AutoPilot::Roam(const engine::Vector3& at, Floor& floor, const engine::Vector3& fallback) {
  // Free humans appear at the spawn points: walking them in turn keeps the leader making
  // way and puts it near the next one of its colour.
  const CollectibleManager* manager = floor.collectibleManager.Get();
  const engine::Transform* points = manager ? manager->spawnPositionsHolder.Get() : nullptr;
  if (!points || points->childCount() == 0) return Toward(at, fallback);
  roaming_ = true;
  engine::Vector3 point = points->GetChild(roamIndex_ % points->childCount()).position();
  if (engine::Vector2{point.x - at.x, point.z - at.z}.magnitude() <= kSpawnPointReached)
    point = points->GetChild(++roamIndex_ % points->childCount()).position();
  return Toward(at, point, 0);
}

void AutoPilot::Steer(engine::Vector2 heading, const engine::DynamicJoystick* stick) {
  if (heading.magnitude() == 0) {
    Lift();
    return;
  }
  float radius = kFallbackRadiusPixels;
  if (const engine::RectLayout* background = stick ? stick->background.Get() : nullptr) {
    const auto rect = background->screenRect();
    if (std::min(rect.width, rect.height) > 0) radius = std::min(rect.width, rect.height) / 2;
  }
  // Screen y grows downwards; the stick's vertical axis (world +z) grows upwards.
  const engine::Vector2 offset{heading.x * radius * kPullShare, -heading.y * radius * kPullShare};
  if (!held_) {
    anchor_ = {static_cast<float>(engine::Screen::width()) * kAnchorX,
               static_cast<float>(engine::Screen::height()) * kAnchorY};
    sink_({engine::PointerPhase::Down, anchor_.x, anchor_.y});
    held_ = true;
  } else if (engine::Vector2::Dot(offset.normalized(), heldOffset_.normalized()) >= kReaimCosine) {
    return;
  }
  // The thumb stays within the stick's radius, so the stick stays where it was pressed.
  sink_({engine::PointerPhase::Move, anchor_.x + offset.x, anchor_.y + offset.y});
  heldOffset_ = offset;
}

void AutoPilot::Lift() {
  if (!held_) return;
  sink_({engine::PointerPhase::Up, anchor_.x + heldOffset_.x, anchor_.y + heldOffset_.y});
  held_ = false;
}

}  // namespace game
