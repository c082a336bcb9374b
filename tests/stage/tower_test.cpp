// Stacking humans into a team's wall: the rising pop, the segments lighting up, the arrows
// once the wall is full, and humans thrown onto the floor above after that.
#include "platform/animation/animator.h"
#include "platform/base/math/color.h"
#include "platform/render/material.h"
#include "stage/routes_fixture.h"

namespace game {
namespace {

constexpr engine::Vector3 kTowerFoot{0, 0, 20};
// The height each stacked human adds: the second stands at 0.42 and the place after it is at 0.84.
constexpr float kTowerShoulder = 0.42f;

class TowerTest : public RoutesTest {
 protected:
  // Call this before Arriving, which dereferences the team built here. The shoulder height is set
  // before the tower is placed, and one frame is stepped so that tests find the wall set up, with
  // its segments already hidden.
  Tower& WallOf(int capacity, int team = 0) {
    stage_ = &TwoFloors();
    tuning().runnerStackShoulderHeight = kTowerShoulder;
    team_ = &BuildTeam(team, {0, 0, 10});
    Tower& tower = PlaceTower(*stage_, 0, team, kTowerFoot, capacity);
    Frame(kStep);
    return tower;
  }
  ModelController& Arriving() { return NewHuman(*team_); }

  FloorManager* stage_ = nullptr;
  Team* team_ = nullptr;
};

// The pitch is 0.9 + 0.1 * (stacked - 1): the tenth human gives 1.8 and the 22nd reaches 3.0. The
// 40th would give 4.8 and is held at 3.
TEST_F(TowerTest, PopPitchRisesATenthPerHumanFromNineTenthsUpToThree) {
  const std::pair<int, float> table[] = {{1, 0.9f}, {2, 1.0f}, {10, 1.8f}, {22, 3.0f}, {40, 3.0f}};
  for (const auto& [stacked, pitch] : table) EXPECT_NEAR(Tower::PopPitch(stacked), pitch, 1e-5f) << stacked;
}

TEST_F(TowerTest, FirstHumanSlidesToTheFootAndLaterOnesJumpAShoulderHigher) {
  Tower& tower = WallOf(5);
  ModelController& first = Arriving();
  tower.Stack(first);
  EXPECT_FALSE(first.animator->IsTriggerSet("roll")) << "the first one slides, without a hop";
  Frames(21, kStep);
  EXPECT_NEAR(engine::Vector3::Distance(first.transform().position(), kTowerFoot), 0, 1e-3f);

  ModelController& second = Arriving();
  tower.Stack(second);
  EXPECT_TRUE(second.animator->IsTriggerSet("roll"));
  Frames(12, kStep);
  // Its place is at 0.42, so a straight slide up from the ground would not rise above that; being
  // higher partway shows a real hop.
  EXPECT_GT(second.transform().position().y, kTowerShoulder) << "in the air, over the straight line";
  Frames(27, kStep);
  EXPECT_NEAR(engine::Vector3::Distance(second.transform().position(), kTowerFoot + engine::Vector3{0, kTowerShoulder, 0}), 0,
              1e-3f);
  EXPECT_NEAR(tower.nextStackPosition.y, 2 * kTowerShoulder, 1e-5f);
  const auto pops = Traced("sound", "clip", "pop");
  ASSERT_EQ(pops.size(), 2u);
  EXPECT_NEAR(pops[0].value("pitch", 0.0), 0.9, 1e-5);
  EXPECT_NEAR(pops[1].value("pitch", 0.0), 1.0, 1e-5);
}

TEST_F(TowerTest, OnlyThePlayersHumansPopAndVibrate) {
  Tower& tower = WallOf(5, 1);
  // Counted beforehand so that only a vibration caused by the stacking itself can fail the test.
  const auto before = haptics().size();
  tower.Stack(Arriving());
  EXPECT_TRUE(Traced("sound", "clip", "pop").empty());
  EXPECT_EQ(haptics().size(), before);
  EXPECT_EQ(tower.humanCount(), 1);
}

TEST_F(TowerTest, EachHumanLightsOneSegmentEvenOnesBrighter) {
  Tower& tower = WallOf(3);
  const engine::Color team = tuning().teamColors[0];
  float h = 0, s = 0, teamValue = 0;
  // Only the value is kept for comparison; hue and saturation are overwritten in the loop below.
  engine::RGBToHSV(team, h, s, teamValue);
  for (int i = 0; i < 3; ++i) {
    WallSegment& segment = *tower.walls[i];
    EXPECT_EQ(segment.transform().localScale(), engine::Vector3::zero()) << "hidden until climbed";
    float value = 0;
    engine::RGBToHSV(segment.newColor, h, s, value);
    // Even means the index from zero: segments 0 and 2 are 0.1 brighter than the team colour,
    // segment 1 matches it.
    EXPECT_NEAR(value, teamValue + (i % 2 == 0 ? 0.1f : 0), 1e-4f) << i;
  }
  EXPECT_FALSE(tower.walls[3]->gameObject().activeSelf()) << "segments past the capacity stay as designed";
  tower.Stack(Arriving());
  tower.Stack(Arriving());
  Frames(13, kStep);
  for (int i = 0; i < 2; ++i) {
    WallSegment& lit = *tower.walls[i];
    EXPECT_NEAR(engine::Vector3::Distance(lit.transform().localScale(), lit.originalScale), 0, 1e-4f);
    const engine::Color z = lit.renderer->material().GetColor("_LightPositiveZ");
    EXPECT_NEAR(z.r, lit.newColor.r, 1e-4f);
    EXPECT_NEAR(z.g, lit.newColor.g, 1e-4f);
  }
  EXPECT_EQ(tower.walls[2]->transform().localScale(), engine::Vector3::zero());
  // Segments 0 and 2 share the same target colour, both being even, so the difference can come
  // only from one being lit and the other not. With a shared material, lighting the first would
  // have changed both.
  EXPECT_NE(tower.walls[0]->renderer->material().GetColor("_LightPositiveX"),
            tower.walls[2]->renderer->material().GetColor("_LightPositiveX"))
      << "every segment has its own material";
  EXPECT_EQ(Traced("segment_lit").size(), 2u);
}

TEST_F(TowerTest, AFullWallRunsItsArrowsOnceAndThrowsLaterHumansOntoTheTopFloor) {
  Tower& tower = WallOf(2);
  tower.Stack(Arriving());
  tower.Stack(Arriving());
  EXPECT_TRUE(tower.isPlayingArrowAnimations);
  // The first segment's arrows must run almost at once, while the whole wall gets 40 frames more,
  // which leaves room for the segments to start one after another.
  Frames(2, kStep);
  EXPECT_TRUE(tower.walls[0]->arrowAnimations[0]->isPlaying());
  Frames(40, kStep);
  for (const auto& segment : tower.walls) EXPECT_TRUE(segment->arrowAnimations[0]->isPlaying());

  // Copied before more humans arrive, as the landing spot is measured from the top of the full
  // column.
  const engine::Vector3 column = tower.nextStackPosition;
  ModelController& third = Arriving();
  tower.Stack(third);
  tower.Stack(Arriving());
  EXPECT_EQ(tower.humanCount(), 2);
  EXPECT_EQ(Traced("wall_full").size(), 1u) << "the arrows start once";
  EXPECT_EQ(Traced("segment_lit").size(), 2u) << "a thrown human lights nothing";
  EXPECT_EQ(Traced("thrown_up").size(), 2u);
  // The follower belongs to the upper floor from the moment it is thrown, before any frame of its
  // flight.
  EXPECT_EQ(third.GetComponent<Follower>()->floor, stage_->floors[1]);
  Frames(51, kStep);
  const engine::Vector3 landed = third.transform().position();
  EXPECT_NEAR(landed.y, tower.topFloorY(), 1e-3f);
  // The landing spot varies, so a range is checked: 1.2 to 2 beyond the column, z 21.2 to 22 here,
  // and up to 1 to either side. The slack of a thousandth absorbs float rounding.
  EXPECT_GE(landed.z, column.z + 1.2f - 1e-3f);
  EXPECT_LE(landed.z, column.z + 2.0f + 1e-3f);
  EXPECT_LE(std::abs(landed.x - column.x), 1.0f + 1e-3f);
}

}  // namespace
}  // namespace game
