// Jump arcs rise and land where they should; rotations take the short way round.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "platform/base/math/quaternion.h"
#include "tween/tween_fixture.h"

namespace engine {
namespace {

struct JumpCase {
  std::string name;
  int jumps;
  float height;
};
void PrintTo(const JumpCase& c, std::ostream* out) { *out << c.name; }

class JumpArc : public TweenTest, public ::testing::WithParamInterface<JumpCase> {};

// With a linear ease each hop takes an equal share of the time: the apex of hop k is
// halfway through its share, height above the straight line, and it lands on the line.
TEST_P(JumpArc, EachHopPeaksAtItsHeightAndLandsOnTheLine) {
  const auto [name, jumps, height] = GetParam();
  const Vector3 from{0, 0, 0}, to{8, 2, 4};
  Transform& human = Thing(from);
  constexpr float kDuration = 2;
  Tweens::Jump(human, to, height, jumps, kDuration).SetEase(Ease::Linear);
  float elapsed = 0;
  const auto expectAt = [&](float time, float above, const char* what) {
    SCOPED_TRACE(what);
    Seconds(time - elapsed);
    elapsed = time;
    const Vector3 line = Vector3::Lerp(from, to, time / kDuration);
    ExpectNear(human.position(), line + Vector3{0, above, 0});
  };
  for (int hop = 0; hop < jumps; ++hop) {
    const float share = kDuration / static_cast<float>(jumps);
    expectAt(share * (static_cast<float>(hop) + 0.5f), height, "apex");
    expectAt(share * static_cast<float>(hop + 1), 0, "landing");
  }
  ExpectNear(human.position(), to, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Hops, JumpArc,
                         ::testing::Values(JumpCase{"OneJumpHeightTwo", 1, 2}, JumpCase{"TwoJumpsHeightOne", 2, 1},
                                           JumpCase{"FourLowJumps", 4, 0.35f}),
                         [](const ::testing::TestParamInfo<JumpCase>& info) { return info.param.name; });

// The horizontal part follows the ease, and the hop is laid over the eased progress, so
// with the default out-quad ease the top of the arc is halfway along, early in time.
TEST_F(TweenTest, JumpApexSitsHalfwayAlongUnderTheDefaultEase) {
  Transform& human = Thing({0, 0, 0});
  Tweens::Jump(human, {4, 0, 0}, 1, 1, 1);
  float highest = -1, highestAt = 0, xAtHighest = 0;
  for (int frame = 1; frame <= 1000; ++frame) {
    Frame(0.001);
    if (human.position().y > highest) {
      highest = human.position().y;
      highestAt = static_cast<float>(frame) * 0.001f;
      xAtHighest = human.position().x;
    }
  }
  EXPECT_NEAR(highest, 1, 1e-3f);
  EXPECT_NEAR(highestAt, 1 - std::sqrt(0.5f), 2e-3f);
  EXPECT_NEAR(xAtHighest, 2, 1e-2f);
  ExpectNear(human.position(), {4, 0, 0}, 1e-5f);
}

// A pop-in hop in place with a bouncing ease: it rises by the height, bounces on its way
// down and ends where it started.
TEST_F(TweenTest, JumpInPlaceWithBounceEndsWhereItStarted) {
  Transform& pickup = Thing({3, 1, -2});
  Tweens::Jump(pickup, pickup.position(), 0.35f, 1, 0.4f).SetEase(Ease::OutBounce);
  float highest = 0;
  int rises = 0;
  float previous = pickup.position().y;
  bool falling = false;
  for (int frame = 0; frame < 400; ++frame) {
    Frame(0.001);
    const float y = pickup.position().y;
    EXPECT_NEAR(pickup.position().x, 3, 1e-5f);
    if (falling && y > previous + 1e-6f) ++rises;
    falling = y < previous;
    previous = y;
    highest = std::max(highest, y);
  }
  EXPECT_NEAR(highest, 1.35f, 2e-3f);
  EXPECT_GE(rises, 2) << "a bounce-out hop should bounce on the way down";
  ExpectNear(pickup.position(), {3, 1, -2}, 1e-5f);
}

struct TurnCase {
  std::string name;
  Vector3 from;
  Vector3 to;
  Vector3 halfway;
};
void PrintTo(const TurnCase& c, std::ostream* out) { *out << c.name; }

class ShortestTurn : public TweenTest, public ::testing::WithParamInterface<TurnCase> {
 protected:
  // Every frame the rotation stays on the short arc between the two ends.
  static void ExpectOnShortArc(const Quaternion& now, const TurnCase& turn) {
    const Quaternion from = Quaternion::Euler(turn.from), to = Quaternion::Euler(turn.to);
    EXPECT_NEAR(Quaternion::Angle(from, now) + Quaternion::Angle(now, to), Quaternion::Angle(from, to), 0.05f);
  }
};

TEST_P(ShortestTurn, WorldRotationTurnsTheShortWay) {
  const TurnCase& turn = GetParam();
  Transform& camera = Thing();
  camera.SetEulerAngles(turn.from);
  Tweens::Rotate(camera, turn.to, 1).SetEase(Ease::Linear);
  for (int frame = 0; frame < 8; ++frame) {
    Frame(kFrame);
    ExpectOnShortArc(camera.rotation(), turn);
  }
  EXPECT_LT(Quaternion::Angle(camera.rotation(), Quaternion::Euler(turn.halfway)), 0.05f);
  Seconds(0.5f);
  EXPECT_LT(Quaternion::Angle(camera.rotation(), Quaternion::Euler(turn.to)), 0.01f);
}

// The same turn in the parent's frame: the parent's own rotation must not leak in.
TEST_P(ShortestTurn, LocalRotationTurnsTheShortWayUnderATurnedParent) {
  const TurnCase& turn = GetParam();
  Transform& parent = Thing({}, "Parent");
  parent.SetEulerAngles({0, 90, 30});
  Transform& model = Thing({}, "Model");
  model.SetParent(&parent, false);
  model.SetLocalEulerAngles(turn.from);
  Tweens::LocalRotate(model, turn.to, 1).SetEase(Ease::Linear);
  for (int frame = 0; frame < 8; ++frame) {
    Frame(kFrame);
    ExpectOnShortArc(model.localRotation(), turn);
  }
  EXPECT_LT(Quaternion::Angle(model.localRotation(), Quaternion::Euler(turn.halfway)), 0.05f);
  Seconds(0.5f);
  EXPECT_LT(Quaternion::Angle(model.localRotation(), Quaternion::Euler(turn.to)), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Turns, ShortestTurn,
    ::testing::Values(TurnCase{"AcrossTheSeamUpwards", {0, 350, 0}, {0, 10, 0}, {0, 0, 0}},
                      TurnCase{"AcrossTheSeamDownwards", {0, 10, 0}, {0, -10, 0}, {0, 0, 0}},
                      TurnCase{"From270To80ThroughZero", {0, 270, 0}, {0, 80, 0}, {0, 355, 0}},
                      TurnCase{"OneDegreeShortOfHalfATurn", {0, 0, 0}, {179, 0, 0}, {89.5f, 0, 0}},
                      TurnCase{"PitchedCameraToLevel", {20, 0, 0}, {0, 360, 0}, {10, 0, 0}}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
