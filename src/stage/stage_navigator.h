#pragma once
#include <optional>

#include "platform/base/math/vector.h"

namespace game {

class Bridge;
class Floor;

// How a leader gets about the stage, for whatever steers one: the bot brain and the pilot.
// The stage runs along +z. At the back of each floor stand the teams' towers and the
// mouths of their lanes; the lanes begin on the front line, through the bridges' approach
// points, and a leader keeps in front of it until it turns in at its own.
//
// Each caller walks the same ways with its own tolerances, and keeps one navigator for
// the progress it watches.
class StageNavigator {
 public:
  // Less way than kProgressDistance in kNoProgressSeconds of steering, and the leader is
  // caught on something: it turns about for kTurnAboutSeconds and gives up what it went for.
  static constexpr float kProgressDistance = 1.0f;
  static constexpr double kNoProgressSeconds = 3.0;
  static constexpr double kTurnAboutSeconds = 1.0;
  // Straight on out of an entrance: to this far past its end.
  static constexpr float kPastEntrance = 1.0f;
  // Half the width of a lane's deck, rails included.
  static constexpr float kLaneHalfWidth = 1.8f;

  struct Tolerances {
    // Sideways from a place within which the leader walks straight at it.
    float linedUp = 0;
    // Further behind the front line than this, it first walks straight back to the line.
    float behindTheLine = 0;
    // Whether exactly kProgressDistance of way, and exactly kNoProgressSeconds without it,
    // already count as way and as stuck.
    bool marksCount = false;
  };

  // The legs of the way to a place in a lane or by a tower (IntoLane).
  enum class Leg { StraightIn, BackToTheLine, AlongTheLine };
  struct Waypoint {
    Leg leg = Leg::StraightIn;
    engine::Vector3 point;
  };

  explicit StageNavigator(const Tolerances& tolerances) : tolerances_(tolerances) {}

  // Inside the floor's entrance, where turning runs a leader into its walkways: the point
  // straight on past it. Elsewhere none.
  static std::optional<engine::Vector3> OutOfEntrance(const Floor& floor, const engine::Vector3& at);
  // On the deck or in the mouth of the own lane, with an aim outside it: its approach
  // point, so the leader leaves straight back instead of across the rails. Else none.
  static std::optional<engine::Vector3> OutOfLane(const Bridge& ownBridge, const engine::Vector3& at,
                                                  const engine::Vector3& aim);
  // The front line of the team's lanes on the floor: the z of its bridge's approach point,
  // the largest float on a floor without its bridge.
  static float FrontLineZ(const Floor& floor, int teamId);
  // The next point on the way to `place`: straight at it when lined up with it or when it
  // lies on the near side of the front line; from beside it, first straight back to the
  // front line, then along the line until lined up.
  Waypoint IntoLane(const engine::Vector3& at, const engine::Vector3& place, float frontLineZ) const;

  // The watch on the leader's progress, once a frame: a new stretch begins while it does
  // not steer or when it has made way (moved kProgressDistance over the ground, or a change
  // in `progressCount`, a count that rises or falls as the leader gets on); true once a
  // stretch has lasted kNoProgressSeconds. The caller then turns the leader about.
  bool Stuck(bool steering, const engine::Vector3& at, double now, int progressCount = 0);
  // Begins a stretch at `at` from `since`.
  void Restart(const engine::Vector3& at, double since, int progressCount = 0);

 private:
  Tolerances tolerances_;
  engine::Vector3 progressFrom_;
  double progressSince_ = 0;
  int progressCount_ = 0;
};

}  // namespace game
