// A leader on its wall: when it may latch, how high it may climb, where each end of the
// wall puts it, the bots' rule, and the match decided by a climb onto the last floor.
#include "characters/leader_ai.h"
#include "platform/base/time.h"
#include "stage/routes_fixture.h"

namespace game {
namespace {

constexpr engine::Vector3 kFoot{0, 0, 20};
constexpr float kShoulder = 0.42f;
constexpr int kClimbTowerCapacity = 5;
// Five humans at 0.42 each put the upper floor at 2.1.
constexpr float kClimbTowerTop = kClimbTowerCapacity * kShoulder;

// Builds one wall between two floors, with a leader of team 0 in front of it. SetUpWall must come
// first in each test, as the accessors dereference pointers that it fills in. Stacking humans then
// decides how far the wall can be climbed.
class ClimberTest : public RoutesTest {
 protected:
  // The player's leader just in front of its tower's foot, the match under way.
  void SetUpWall(bool bot = false, float startBehindFoot = 0.6f, bool topIsFinal = true) {
    // topIsFinal decides whether reaching the upper floor ends the match; tests about what happens
    // after the climb pass false.
    stage_ = &TwoFloors(kClimbTowerTop, topIsFinal);
    tuning().runnerStackShoulderHeight = kShoulder;
    // With the default 0.6 the leader starts at z 19.4, facing a foot at z 20.
    team_ = &BuildTeam(0, kFoot + engine::Vector3{0, 0, -startBehindFoot}, !bot);
    if (bot) team_->leader->gameObject().AddComponent<LeaderAI>();
    tower_ = &PlaceTower(*stage_, 0, 0, kFoot, kClimbTowerCapacity);
    Ground({0, -0.5f, 12}, {40, 1, 24});
    Play();
    Frame(kStep);
  }
  void StackHumans(int count) {
    for (int i = 0; i < count; ++i) tower_->Stack(NewHuman(*team_));
  }
  Leader& leader() { return *team_->leader; }
  Climber& climber() { return *leader().climber; }
  float Height() { return leader().transform().position().y; }
  void Latch() {
    // Moves the last departure a second back, past the 0.8 s cooldown, as StartClimbing would
    // otherwise be refused.
    climber().lastDeLatchTime = engine::Time::time() - 1;
    leader().StartClimbing(*tower_);
    // A failed ASSERT in a helper leaves only the helper; the calling test still runs on.
    ASSERT_EQ(climber().state, Climber::Status::Active);
  }

  FloorManager* stage_ = nullptr;
  Team* team_ = nullptr;
  Tower* tower_ = nullptr;
};

TEST_F(ClimberTest, ALeaderMayLatchOnlyMoreThanFourFifthsOfASecondAfterLeaving) {
  SetUpWall();
  const double now = engine::Time::time();
  // Exactly representable times, so "exactly 0.8 s" is exact.
  climber().lastDeLatchTime = now - 0.75;
  EXPECT_FALSE(climber().canLatch());
  climber().lastDeLatchTime = now - 0.8;
  EXPECT_FALSE(climber().canLatch()) << "not at exactly 0.8 s";
  // A refused latch must leave both the climber and the leader as they were.
  leader().StartClimbing(*tower_);
  EXPECT_EQ(climber().state, Climber::Status::Inactive);
  EXPECT_EQ(leader().state, Leader::Status::Active);
  climber().lastDeLatchTime = now - 0.8125;
  EXPECT_TRUE(climber().canLatch());
  leader().StartClimbing(*tower_);
  EXPECT_EQ(climber().state, Climber::Status::Active);
  EXPECT_EQ(leader().state, Leader::Status::Inactive);
  EXPECT_EQ(leader().modelController->state, ModelController::State::Climbing);
  EXPECT_FALSE(leader().floor) << "a climbing leader is on no floor";
  EXPECT_FALSE(leader().rb->useGravity());
}

TEST_F(ClimberTest, WalkingIntoItsOwnTowersJumpAreaStartsTheClimb) {
  // Starts 3 units back, so the leader has to walk into the area; nothing here calls StartClimbing
  // directly.
  SetUpWall(false, 3);
  climber().lastDeLatchTime = engine::Time::time() - 1;
  Stick(0, 1);
  for (int i = 0; i < 60 && climber().state != Climber::Status::Active; ++i) Frame(kStep);
  EXPECT_EQ(climber().state, Climber::Status::Active);
  EXPECT_EQ(climber().tower.Get(), tower_);
  EXPECT_EQ(Traced("climb_started").size(), 1u);
}

TEST_F(ClimberTest, BelowAnUnfinishedWallTheClimbStopsJustUnderTheStack) {
  SetUpWall();
  StackHumans(3);
  Latch();
  Stick(0, 1);
  // The peak is kept, not just the last height, so a brief overshoot would be caught as well.
  float highest = 0;
  for (int i = 0; i < 150; ++i) {
    Frame(kStep);
    highest = std::max(highest, Height());
  }
  // Three shoulders minus 0.8 of one: 1.26 - 0.336 = 0.924. The 0.11 on either side allows for
  // movement in whole frames.
  const float limit = 3 * kShoulder - 0.8f * kShoulder;
  EXPECT_EQ(climber().state, Climber::Status::Active);
  EXPECT_GE(highest, limit - 0.11f);
  EXPECT_LE(highest, limit + 0.11f);

  // Two more make five, the tower's capacity, so the same held stick now carries the leader off
  // the top.
  StackHumans(2);
  for (int i = 0; i < 60 && climber().state == Climber::Status::Active; ++i) Frame(kStep);
  ASSERT_EQ(climber().state, Climber::Status::Inactive) << "a complete wall leads all the way up";
}

TEST_F(ClimberTest, TheTopPutsTheLeaderOnTheFloorAboveAStepPastTheWallRunningAgain) {
  // The upper floor is not the last one here, so that the leader runs on and no match outcome is
  // traced.
  SetUpWall(false, 0.6f, false);
  StackHumans(kClimbTowerCapacity);
  Latch();
  const engine::Vector3 latched = leader().transform().position();
  Stick(0, 1);
  for (int i = 0; i < 200 && climber().state == Climber::Status::Active; ++i) Frame(kStep);
  ASSERT_EQ(climber().state, Climber::Status::Inactive);
  const engine::Vector3 p = leader().transform().position();
  EXPECT_NEAR(p.y, kClimbTowerTop, 1e-3f);
  // Measured from where it latched, not from the foot: about 19.4 + 1.2 = 20.6, just past the
  // wall.
  EXPECT_NEAR(p.z, latched.z + 1.2f, 0.05f);
  EXPECT_EQ(leader().floor, stage_->floors[1]);
  EXPECT_EQ(leader().state, Leader::Status::Active);
  // Running again: upright, with gravity and a free height, so it can walk up a ramp.
  EXPECT_TRUE(leader().rb->useGravity());
  // Only rotation is frozen; a frozen height left over from the climb would keep it from following
  // a ramp.
  EXPECT_EQ(leader().rb->constraints(), engine::RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(leader().gameObject().layer(), Layer("Human"));
  EXPECT_TRUE(Traced("match_outcome").empty());
  EXPECT_EQ(Traced("climb_ended")[0].value("how", ""), "top");
}

// Up the wall or over the bridge, a leader arriving on a floor starts its team's bridge
// there; climbing back down to the floor it came from starts nothing again.
TEST_F(ClimberTest, ClimbingOntoAFloorStartsThatFloorsBridgeOfTheTeamAsWalkingOntoItDoes) {
  SetUpWall(false, 0.6f, false);
  // Both bridges stand on the upper floor, one for the climbing team and one for a rival.
  Bridge& own = PlaceBridge(*stage_, 1, 0, {0, 0, 30});
  Bridge& rivals = PlaceBridge(*stage_, 1, 1, {6, 0, 30});
  Frame(kStep);
  // Setting up may already have started bridges, so later checks count from here.
  const size_t startedBefore = Traced("bridge_started").size();
  Latch();
  Stick(0, -1);
  for (int i = 0; i < 100 && climber().state == Climber::Status::Active; ++i) Frame(kStep);
  ASSERT_EQ(leader().floor, stage_->floors[0]);
  EXPECT_EQ(Traced("bridge_started").size(), startedBefore) << "back down onto its own floor";

  StackHumans(kClimbTowerCapacity);
  Latch();
  Stick(0, 1);
  for (int i = 0; i < 200 && climber().state == Climber::Status::Active; ++i) Frame(kStep);
  ASSERT_EQ(leader().floor, stage_->floors[1]);
  EXPECT_TRUE(own.shouldPop);
  EXPECT_FALSE(rivals.shouldPop) << "only the arriving team's bridge";
  const std::vector<engine::Json> started = Traced("bridge_started");
  ASSERT_EQ(started.size(), startedBefore + 1);
  EXPECT_EQ(started.back().value("floor", -1), 1);
  EXPECT_EQ(started.back().value("team", -1), 0);
  // The blockers are not expected at once; these frames give the bridge time to make them.
  for (int i = 0; i < 20; ++i) Frame(kStep);
  EXPECT_EQ(own.idleHumanCount() + own.blockerHumanCount(), own.capacity) << "its blockers are made";
}

TEST_F(ClimberTest, ALeaderPushedBackOffTheWallWhileClimbingStillTopsOutPastTheWalkwaysEndRail) {
  // Starts 2 back, near z 18, where the usual 1.2 step would end at 19.2, short of the foot at 20.
  // The landing is therefore held to 0.5 past the foot.
  SetUpWall(false, 2.0f, false);
  StackHumans(kClimbTowerCapacity);
  Latch();
  Stick(0, 1);
  for (int i = 0; i < 200 && climber().state == Climber::Status::Active; ++i) Frame(kStep);
  ASSERT_EQ(climber().state, Climber::Status::Inactive);
  EXPECT_NEAR(leader().transform().position().z, kFoot.z + 0.5f, 0.05f) << "not 1.2 past where it climbed, in the air";
}

TEST_F(ClimberTest, ClimbingDownLeavesAtTheBottomHalfAUnitBackButNotBeforeTheCooldown) {
  SetUpWall();
  Latch();
  const engine::Vector3 latched = leader().transform().position();
  Stick(0, -1);
  // Already at the bottom and pushing down, it would leave on this frame if not for the cooldown.
  Frame(kStep);
  EXPECT_EQ(climber().state, Climber::Status::Active) << "the cooldown holds it on the wall";
  for (int i = 0; i < 100 && climber().state == Climber::Status::Active; ++i) Frame(kStep);
  ASSERT_EQ(climber().state, Climber::Status::Inactive);
  // The shortest stay on the wall, separate from the 0.8 s that must pass between leaving and
  // latching again.
  EXPECT_GT(climber().lastDeLatchTime - climber().lastLatchTime, 0.4);
  const engine::Vector3 p = leader().transform().position();
  EXPECT_NEAR(p.z, latched.z - 0.5f, 0.05f);
  EXPECT_NEAR(p.y, 0, 0.05f);
  EXPECT_EQ(leader().floor, stage_->floors[0]);
  ASSERT_EQ(Traced("climb_ended").size(), 1u);
  EXPECT_EQ(Traced("climb_ended")[0].value("how", ""), "bottom");
}

TEST_F(ClimberTest, ReleasingTheStickStopsTheClimberAtOnce) {
  SetUpWall();
  StackHumans(kClimbTowerCapacity);
  Latch();
  // A light push keeps the climber well below the top, so it is still on the wall when the stick
  // is released.
  Stick(0, 0.2f);
  Frames(10, kStep);
  const float held = Height();
  // Without real movement first, the check for sliding would pass on a climber that never moved.
  EXPECT_GT(held, 0.1f);
  LetGo();
  Frames(10, kStep);
  EXPECT_NEAR(Height(), held, 0.11f) << "no slide";
  EXPECT_EQ(climber().state, Climber::Status::Active);
}

TEST_F(ClimberTest, ABotHeldUnderAnUnfinishedWallTurnsBackAfterThreeSeconds) {
  SetUpWall(true);
  // Two of the five humans needed, so the top stays out of reach. No stick is set: the LeaderAI
  // added in SetUpWall has to decide to climb down.
  StackHumans(2);
  Latch();
  const double latched = engine::Time::time();
  for (int i = 0; i < 400 && climber().state == Climber::Status::Active; ++i) Frame(kStep);
  ASSERT_EQ(climber().state, Climber::Status::Inactive);
  EXPECT_GT(engine::Time::time() - latched, 3.0);
  EXPECT_EQ(Traced("climb_ended")[0].value("how", ""), "bottom");
}

TEST_F(ClimberTest, TheFirstClimbOntoTheLastFloorDecidesTheMatchOnce) {
  // Uses the default topIsFinal, so the upper floor is the one that decides the match.
  SetUpWall();
  StackHumans(kClimbTowerCapacity);
  Latch();
  Stick(0, 1);
  for (int i = 0; i < 200 && climber().state == Climber::Status::Active; ++i) Frame(kStep);
  ASSERT_EQ(Traced("match_outcome").size(), 1u);
  EXPECT_EQ(Match().wonTeamID, 0);
  EXPECT_TRUE(Match().isGameOver());
  // A second arrival changes nothing.
  climber().lastDeLatchTime = engine::Time::time() - 1;
  // Calls the arrival directly with the last floor, since the leader is no longer on the wall; the
  // outcome must stay at one entry and the winner at team 0.
  climber().Deactivate(*stage_->floors[1], true);
  EXPECT_EQ(Traced("match_outcome").size(), 1u);
  EXPECT_EQ(Match().wonTeamID, 0);
}

}  // namespace
}  // namespace game
