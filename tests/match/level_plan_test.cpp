#include "match/level_plan.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using namespace level_plan;

struct RacingCase {
  int level;
  std::vector<int> racing;  // of the teams 0 to 3
};

class LevelPlanRacingTest : public ::testing::TestWithParam<RacingCase> {};

// The one rule every folder reads: the teams left out of a level lose their lane, their
// bridge, their gauge, their card and their share of the opening batch all at once.
TEST_P(LevelPlanRacingTest, TheTeamsThatRaceAreTheSameForEveryReader) {
  const std::vector<int> matchTeams{0, 1, 2, 3};
  std::vector<int> racing;
  for (int team : matchTeams)
    if (TeamRacesAt(GetParam().level, team)) racing.push_back(team);
  EXPECT_EQ(racing, GetParam().racing);
  EXPECT_EQ(OpeningTeamsFor(GetParam().level, matchTeams), GetParam().racing);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlanRacingTest,
                         ::testing::Values(RacingCase{1, {0}}, RacingCase{2, {0, 1}}, RacingCase{3, {0, 1, 2, 3}},
                                           RacingCase{4, {0, 1, 2, 3}}, RacingCase{2147483647, {0, 1, 2, 3}}));

TEST(LevelPlanTest, TheOpeningBatchGrowsWithTheTeamsThatRace) {
  EXPECT_EQ(OpeningBatchFor(1), 3);
  EXPECT_EQ(OpeningBatchFor(2), 5);
  EXPECT_EQ(OpeningBatchFor(3), 8);
  EXPECT_EQ(OpeningBatchFor(40), 8);
}

TEST(LevelPlanTest, TheOpeningTeamsAreOnlyThoseTheMatchHas) {
  EXPECT_EQ(OpeningTeamsFor(5, {0, 2}), (std::vector<int>{0, 2}));
  EXPECT_EQ(OpeningTeamsFor(2, {0, 2, 3}), std::vector<int>{0});
}

TEST(LevelPlanTest, TheFixedLevelsDrawNothingFromTheGenerator) {
  engine::Random random(7);
  engine::Random untouched(7);
  EXPECT_EQ(BridgeCapacitiesFor(1, random), std::vector<int>{4});
  EXPECT_EQ(BridgeCapacitiesFor(2, random), (std::vector<int>{6, 6}));
  EXPECT_EQ(BridgeCapacitiesFor(3, random), (std::vector<int>{8, 8}));
  EXPECT_EQ(random.RangeInclusive(0, 1 << 20), untouched.RangeInclusive(0, 1 << 20))
      << "a fixed level must leave the match's random draws where they were";
}

}  // namespace
}  // namespace game
