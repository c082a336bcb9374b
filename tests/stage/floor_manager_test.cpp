// Cutting the designed stage to the level and lining the floors up.
#include <algorithm>

#include "characters/crowd_fixture.h"

namespace game {
namespace {

// With ten humans to a tower this makes each floor 4.2 higher than the one before.
constexpr float kShoulder = 0.42f;
constexpr int kTowerCapacity = 10;

// Every floor is planned at height 0, so the heights found after the first frame come from the
// floor manager and not from the design.
std::vector<FloorPlan> FiveFloors() {
  std::vector<FloorPlan> plans;
  for (int id = 0; id < 5; ++id) plans.push_back(FloorPlan{id, 0, {0, 1}, kTowerCapacity, true});
  return plans;
}

struct CutCase {
  std::vector<int> capacities;
  std::vector<int> keptDesignIndices;  // which of the five designed floors remain
  float finalX;
};

class FloorCutTest : public CrowdTest, public ::testing::WithParamInterface<CutCase> {};

// With n capacities the first n designed floors stay and the last one becomes the final floor: {6,
// 7} keeps 0, 1 and 4. The names tell which designed floors survived, as the ids are renumbered
// from 0.
TEST_P(FloorCutTest, KeepsTheBridgeFloorsAndTheFinalOneAndLinesThemUp) {
  const CutCase& c = GetParam();
  tuning().runnerStackShoulderHeight = kShoulder;
  BuildHub().bridgeCapacities = c.capacities;
  FloorManager& stage = BuildStage(FiveFloors());
  std::vector<std::string> names;
  for (const auto& floor : stage.floors) names.push_back(floor->gameObject().name());
  std::vector<std::string> expected;
  for (int index : c.keptDesignIndices) expected.push_back("Floor" + std::to_string(index));
  EXPECT_EQ(names, expected);
  for (int cut = 0; cut < 5; ++cut) {
    const bool kept = std::find(c.keptDesignIndices.begin(), c.keptDesignIndices.end(), cut) != c.keptDesignIndices.end();
    // Looked up in the world as well as in the list, because a cut floor has to be gone from the
    // scene and not merely left out of floors.
    EXPECT_EQ(world().Find("Floor" + std::to_string(cut)) != nullptr, kept) << "floor " << cut;
  }

  Frame(kStep);
  float z = 0;
  for (int i = 0; i < stage.floorCount(); ++i) {
    const Floor& floor = *stage.floors[i];
    EXPECT_EQ(floor.id, i);
    const engine::Vector3 at = floor.transform().position();
    EXPECT_FLOAT_EQ(at.z, z) << "floor " << i;
    EXPECT_NEAR(at.y, static_cast<float>(i) * kTowerCapacity * kShoulder, 1e-4f) << "floor " << i;
    if (i + 1 < stage.floorCount()) {
      // Each bridge floor adds 24 plus its bridge's length, 10 + capacity. For {6, 7} the floors
      // stand at z 0, 40 and 81.
      z += 24 + 10 + static_cast<float>(c.capacities[i]);
      // The links must lead to the next floor that was kept: with {6, 7}, floor 1 leads to
      // designed floor 4, not to the removed 2. The final floor has no next one and is skipped.
      for (const auto& tower : floor.towers) EXPECT_EQ(tower->topFloor.Get(), stage.floors[i + 1].Get());
      for (const auto& bridge : floor.bridges) EXPECT_EQ(bridge->nextFloor.Get(), stage.floors[i + 1].Get());
    }
  }
  // In these cases the final floor stands at x -7 after one or three bridge floors and at 0 after
  // two.
  EXPECT_FLOAT_EQ(stage.floors.back()->transform().position().x, c.finalX);
  const auto traced = Traced("stage");
  ASSERT_EQ(traced.size(), 1u);
  EXPECT_EQ(traced[0]["floors"].size(), static_cast<size_t>(stage.floorCount()));
}

INSTANTIATE_TEST_SUITE_P(BridgeFloors, FloorCutTest,
                         ::testing::Values(CutCase{{4}, {0, 4}, -7}, CutCase{{6, 7}, {0, 1, 4}, 0},
                                           CutCase{{6, 7, 8}, {0, 1, 2, 4}, -7}));

// Four capacities would need five floors and only three are designed, so nothing is cut. Ids are
// renumbered only by a cut, so 7 and 9 stay and an id need not equal the floor's index here.
TEST_F(FloorCutTest, AStageNoLongerThanTheLevelKeepsItsDesignedIds) {
  BuildHub().bridgeCapacities = {6, 6, 6, 6};
  FloorManager& stage = BuildStage({FloorPlan{0}, FloorPlan{7}, FloorPlan{9}});
  ASSERT_EQ(stage.floorCount(), 3);
  EXPECT_EQ(stage.floors[1]->id, 7);
  EXPECT_EQ(stage.floors[2]->id, 9);
}

// Floor 0 adds 24 + 16 and puts the next at 40; the bare floor adds only its 24, which puts the
// last at 64. Its own capacity of 6 is left out.
TEST_F(FloorCutTest, AFloorWithoutBridgesAddsNothingToTheSpacing) {
  BuildHub().bridgeCapacities = {6, 6};
  FloorPlan bare{1};
  bare.withBridges = false;
  FloorManager& stage = BuildStage({FloorPlan{0}, bare, FloorPlan{2}});
  Frame(kStep);
  EXPECT_FLOAT_EQ(stage.floors[1]->transform().position().z, 24 + 16);
  EXPECT_FLOAT_EQ(stage.floors[2]->transform().position().z, 48 + 16);
}

using FloorQueriesTest = CrowdTest;

// The index is taken modulo the floor count: with three floors, 3 gives the first and 4 the
// second, so a caller gets no null for running past the end.
TEST_F(FloorQueriesTest, LookupsWrapPastTheEnd) {
  BuildHub().bridgeCapacities = {5, 5};
  FloorPlan towersOnly{1, 0, {0}, 7, false};
  FloorManager& stage = BuildStage({FloorPlan{0, 0, {0}, 9}, towersOnly, FloorPlan{2}});
  EXPECT_EQ(stage.GetFloor(3), stage.floors[0].Get());
  EXPECT_EQ(stage.GetFloor(4), stage.floors[1].Get());
}

// Team 1 has places 0 and 2, and both lookups return the one at 2. A team without a place gives
// null, which callers have to check for.
TEST_F(FloorQueriesTest, TheLaterOfTwoTowersOfOneTeamWinsAndAMissingTeamFindsNone) {
  BuildHub();
  FloorManager& stage = BuildStage({FloorPlan{0, 0, {1, 2, 1}}, FloorPlan{1}});
  const Floor& floor = *stage.floors[0];
  EXPECT_EQ(floor.GetTowerWithTeamID(1), floor.towers[2].Get());
  EXPECT_EQ(floor.GetBridgeWithTeamID(1), floor.bridges[2].Get());
  EXPECT_EQ(floor.GetTowerWithTeamID(3), nullptr);
  EXPECT_EQ(floor.GetBridgeWithTeamID(3), nullptr);
}

// The first floor sets shouldPop on its bridges as it starts, while a later floor waits for
// InitializeBridge with the team that has arrived. Team 5 matches no bridge, so that call must
// leave the flags as they are.
TEST_F(FloorQueriesTest, TheFirstFloorOpensEveryBridgeALaterFloorOnlyTheArrivingTeams) {
  SetLevel(3);
  BuildHub();
  FloorManager& stage = BuildStage({FloorPlan{0, 0, {0, 1}}, FloorPlan{1, 0, {0, 1}}, FloorPlan{2}});
  Frame(kStep);
  for (const auto& bridge : stage.floors[0]->bridges) EXPECT_TRUE(bridge->shouldPop);
  Floor& second = *stage.floors[1];
  for (const auto& bridge : second.bridges) EXPECT_FALSE(bridge->shouldPop);
  second.InitializeBridge(1);
  EXPECT_FALSE(second.bridges[0]->shouldPop);
  EXPECT_TRUE(second.bridges[1]->shouldPop);
  second.InitializeBridge(5);
  EXPECT_FALSE(second.bridges[0]->shouldPop) << "a team without a bridge there changes nothing";
}

}  // namespace
}  // namespace game
