// The ways a leader takes over the stage, whoever steers it: out of a floor's entrance, out
// of its own lane, into its lane by the front line, and the watch on its progress.
#include "stage/stage_navigator.h"

#include <limits>
#include <optional>
#include <vector>

#include "platform/scene/transform.h"
#include "scene/world_fixture.h"
#include "stage/bridge.h"
#include "stage/floor.h"

namespace game {
namespace {

using Leg = StageNavigator::Leg;

constexpr int kTeam = 0;
// A floor from z 10; its team's bridge at x 3, z 30, lined up for from z 25.
constexpr float kFloorZ = 10;
const engine::Vector3 kBridgeAt{3, 0, 30};
// The bridge's z less this depth gives the front line, 30 - 5 = 25. kFrontLineZ is written out by
// hand, so the three have to change together; the lane test asserts the approach point against it
// before trying its cases.
constexpr float kApproachDepth = 5;
constexpr float kFrontLineZ = 25;

// The two sets differ so that one position falls on opposite sides of a limit. Standing 0.9 behind
// the line is within 1.0 but beyond 0.45, and 1.5 off the lane's middle is within 2.0 but beyond
// 0.75. marksCount decides whether reaching a limit of the progress watch exactly is enough.
const StageNavigator::Tolerances kTight{.linedUp = 0.75f, .behindTheLine = 1.0f, .marksCount = false};
const StageNavigator::Tolerances kWide{.linedUp = 2.0f, .behindTheLine = 0.45f, .marksCount = true};

class StageNavigatorTest : public WorldTest {
 protected:
  // The bridge hangs under the floor, yet its position is set in world space: its approach point
  // comes out at z 25, not shifted by the floor's own 10. The floor's bridge list is filled by
  // hand because FrontLineZ looks the team's bridge up through the floor.
  void SetUp() override {
    WorldTest::SetUp();
    engine::GameObject& floorObject = world().CreateObject("Floor");
    floorObject.transform().SetPosition({0, 0, kFloorZ});
    floor_ = floorObject.AddComponent<Floor>();
    engine::GameObject& bridgeObject = world().CreateObject("Bridge", &floorObject.transform());
    bridgeObject.transform().SetPosition(kBridgeAt);
    bridge_ = bridgeObject.AddComponent<Bridge>();
    bridge_->teamID = kTeam;
    bridge_->approachDepth = kApproachDepth;
    floor_->bridges = {bridge_};
  }

  Floor* floor_ = nullptr;
  Bridge* bridge_ = nullptr;
};

// With a depth of 8 the entrance runs from z 10 to 18. The way out keeps the leader's x and y and
// moves only z, to kPastEntrance beyond 18. The end itself already counts as out, and a depth of 0
// leaves no entrance to steer out of, even for a leader just short of the floor at z 9.
TEST_F(StageNavigatorTest, InAFloorsEntranceTheWayIsStraightOnPastItsEnd) {
  struct Case {
    const char* where;
    float entranceDepth;
    engine::Vector3 at;
    std::optional<engine::Vector3> expected;
  };
  const Case cases[] = {
      {"on the ramp", 8, {2, 1, 12}, engine::Vector3{2, 1, kFloorZ + 8 + StageNavigator::kPastEntrance}},
      {"at its end", 8, {2, 1, kFloorZ + 8}, std::nullopt},
      {"past it", 8, {2, 1, 30}, std::nullopt},
      {"a floor entered from its flat part", 0, {2, 1, kFloorZ - 1}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    floor_->entranceDepth = c.entranceDepth;
    EXPECT_EQ(StageNavigator::OutOfEntrance(*floor_, c.at), c.expected);
  }
}

TEST_F(StageNavigatorTest, OutOfItsOwnLaneTheWayIsStraightBackToItsApproachPoint) {
  const engine::Vector3 approach = bridge_->approachPoint();
  ASSERT_EQ(approach, (engine::Vector3{kBridgeAt.x, 0, kFrontLineZ}));
  // A tenth outside the half width, measured from the bridge's x, so the case follows the constant
  // if the lane is widened. The rail case at x 4.5, which is 1.5 off the middle, has to stay
  // inside.
  const float besideTheRail = kBridgeAt.x + StageNavigator::kLaneHalfWidth + 0.1f;
  struct Case {
    const char* where;
    engine::Vector3 at;
    engine::Vector3 aim;
    std::optional<engine::Vector3> expected;
  };
  // An answer needs both a leader inside the lane behind its mouth and an aim outside the lane.
  // Aiming at z 40 along the same lane gives none, since walking back to the mouth would undo the
  // crossing; at z 24.5 the leader is already out.
  const Case cases[] = {
      {"on the deck, for a free human off to the side", {3.5f, 0, 28}, {-12, 0, 12}, approach},
      {"by the lane's rail", {4.5f, 0, 28}, {-12, 0, 12}, approach},
      {"on the deck, for the far end", {3.5f, 0, 28}, {3, 0, 40}, std::nullopt},
      {"beside the lane", {besideTheRail, 0, 28}, {-12, 0, 12}, std::nullopt},
      {"in front of its mouth", {3, 0, kFrontLineZ - 0.5f}, {-12, 0, 12}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    EXPECT_EQ(StageNavigator::OutOfLane(*bridge_, c.at, c.aim), c.expected);
  }
}

// A team without a bridge gets the largest float, so no ordinary z lies behind its line.
TEST_F(StageNavigatorTest, TheFrontLineRunsThroughTheTeamsApproachPoint) {
  EXPECT_EQ(StageNavigator::FrontLineZ(*floor_, kTeam), kFrontLineZ);
  EXPECT_EQ(StageNavigator::FrontLineZ(*floor_, kTeam + 1), std::numeric_limits<float>::max()) << "no bridge";
}

// IntoLane works from its arguments and the tolerances alone, so this needs no world. Going back
// to the line keeps the leader's own x, as in {0, 0, 25}, which takes it clear of the rail before
// it turns; going along the line takes the target's x, as in {3, 0, 25}. A target in front of the
// line needs neither leg.
TEST(StageNavigatorWay, IntoALaneFromBesideItByWayOfTheFrontLine) {
  const engine::Vector3 place = kBridgeAt;
  struct Case {
    const char* where;
    StageNavigator::Tolerances tolerances;
    engine::Vector3 at;
    engine::Vector3 to;
    Leg leg;
    engine::Vector3 expected;
  };
  const Case cases[] = {
      {"lined up", kTight, {3.5f, 0, 10}, place, Leg::StraightIn, place},
      {"beside it, behind the line", kTight, {0, 0, 28}, place, Leg::BackToTheLine, {0, 0, kFrontLineZ}},
      {"beside it, just behind the line", kTight, {0, 0, kFrontLineZ + 0.9f}, place, Leg::AlongTheLine,
       {place.x, place.y, kFrontLineZ}},
      {"beside it, in front of the line", kTight, {-8, 0, 12}, place, Leg::AlongTheLine,
       {place.x, place.y, kFrontLineZ}},
      {"a place in front of the line", kTight, {-8, 0, 28}, {3, 0, 20}, Leg::StraightIn, {3, 0, 20}},
      {"lined up by the wider tolerance", kWide, {1.5f, 0, 28}, place, Leg::StraightIn, place},
      {"just behind the line by the wider tolerance", kWide, {0, 0, kFrontLineZ + 0.9f}, place,
       Leg::BackToTheLine, {0, 0, kFrontLineZ}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const StageNavigator::Waypoint way = StageNavigator(c.tolerances).IntoLane(c.at, c.to, kFrontLineZ);
    EXPECT_EQ(way.leg, c.leg);
    EXPECT_EQ(way.point, c.expected);
  }
}

// The watch is fed once a "frame", here every half second, with where the leader is then.
TEST(StageNavigatorProgress, ALeaderSteeringWithoutMakingWayIsStuckAfterItsStretch) {
  // Halves are exact in binary, so samples land precisely on the three second mark. Held in place,
  // sample 6 is at 3.0 s, which is enough only when the mark counts; otherwise sample 7, at 3.5 s,
  // is the first one past it.
  constexpr double kTick = 0.5;
  struct Sample {
    bool steering;
    float x;
    int progressCount;
  };
  struct Case {
    const char* what;
    StageNavigator::Tolerances tolerances;
    std::vector<Sample> samples;
    // The sample at which it first counts as stuck, -1 for never.
    int stuckAt;
  };
  const Sample held{true, 0, 0};
  // A stretch restarts once the leader is 1 away from where it began. Reaching exactly 1 at sample
  // 3 restarts it at 1.5 s only if the mark counts, hence stuck at 4.5 s, sample 9. A pause or a
  // new count at sample 4 restarts it at 2.0 s: sample 10 is exactly three seconds on, so sample
  // 11 is the first past it.
  const Case cases[] = {
      {"held in place", kTight, {held, held, held, held, held, held, held, held}, 7},
      {"held in place, the mark counting", kWide, {held, held, held, held, held, held, held, held}, 6},
      {"making way", kTight, {{true, 0, 0}, {true, 0.6f, 0}, {true, 1.2f, 0}, {true, 1.8f, 0}, {true, 2.4f, 0},
                               {true, 3.0f, 0}, {true, 3.6f, 0}, {true, 4.2f, 0}, {true, 4.8f, 0}}, -1},
      {"edging on, less than the way", kTight, {{true, 0, 0}, {true, 0.2f, 0}, {true, 0.4f, 0}, {true, 0.6f, 0},
                                                 {true, 0.8f, 0}, {true, 0.9f, 0}, {true, 0.95f, 0}, {true, 0.99f, 0}},
       7},
      {"exactly the way, the mark not counting", kTight, {held, held, held, {true, 1, 0}, {true, 1, 0},
                                                          {true, 1, 0}, {true, 1, 0}, {true, 1, 0}}, 7},
      {"exactly the way, the mark counting", kWide, {held, held, held, {true, 1, 0}, {true, 1, 0},
                                                     {true, 1, 0}, {true, 1, 0}, {true, 1, 0}, {true, 1, 0},
                                                     {true, 1, 0}}, 9},
      {"a pause in steering starts afresh", kTight, {held, held, held, held, {false, 0, 0}, held, held, held,
                                                     held, held, held, held, held}, 11},
      {"a change in its count is progress", kTight, {held, held, held, held, {true, 0, 1}, {true, 0, 1},
                                                     {true, 0, 1}, {true, 0, 1}, {true, 0, 1}, {true, 0, 1},
                                                     {true, 0, 1}, {true, 0, 1}}, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The watch remembers its stretch between calls, so each case needs a navigator of its own and
    // its samples fed in order.
    StageNavigator navigator(c.tolerances);
    int stuckAt = -1;
    for (size_t i = 0; i < c.samples.size() && stuckAt < 0; ++i) {
      const Sample& s = c.samples[i];
      if (navigator.Stuck(s.steering, {s.x, 0, 0}, static_cast<double>(i) * kTick, s.progressCount))
        stuckAt = static_cast<int>(i);
    }
    EXPECT_EQ(stuckAt, c.stuckAt);
  }
}

TEST(StageNavigatorProgress, AStretchRestartedAheadBeginsOnlyThen) {
  StageNavigator navigator(kWide);
  // Turned about until second 4: the stretch begins there, where it stood.
  navigator.Restart({0, 0, 0}, 4);
  // The wide tolerances let the mark itself count: 2.9 s after the restart is too early, 3.0 s is
  // enough. Counted from zero, both calls would report stuck.
  EXPECT_FALSE(navigator.Stuck(true, {0, 0, 0}, 6.9));
  EXPECT_TRUE(navigator.Stuck(true, {0, 0, 0}, 7.0));
}

}  // namespace
}  // namespace game
